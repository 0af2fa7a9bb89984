// One drawing into one picture.
#include <exception>
#include <new>
#include <optional>
#include <stdexcept>
#include "app/ConversionDrawContext.h"
#include "app/IMGOpenDwg.h"
#include "app/OutputSurface.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "fonts/OdFontTable.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMemoryBudget.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdUsableCores.h"

namespace {

// An allocation the system refused, anywhere in the conversion: the drawing fails alone, its
// memory going with it, and the batch goes on.
std::string outOfMemoryFailure(const std::string& inputPath) {
  return "Can not convert drawing " + inputPath + ": " +
         odOutOfMemoryError("the drawing").description().toUtf8();
}

}  // namespace

bool CIMGOpenDwg::convertFile(const std::string& inputPath, std::string& outputName) {
  // One state for the whole conversion: its text services, its report of what is left out and
  // its memory budget.
  const OdGiConversion conversion = startConversion();
  // The fonts this drawing finds are its own (and so is the report of those it lacks), whatever
  // was converted before it or is converted beside it on another thread.
  const OdFontTableScope fonts;
  // The conversion's share of the cores, for what splits its work over threads (the read of a
  // large DXF): all of them alone, fewer while a batch's workers convert other drawings beside
  // this one. The save asks again, as the share may have grown by then.
  const OdWorkThreadLimit workThreads(static_cast<unsigned>(threadsAvailable()));
  // The drawing goes with its conversion, unless the process ends next; the conversion's
  // temporary folders (the pictures a DWF sheet or a DWF underlay carried) go once its pictures
  // are written, whether the drawing stays or not.
  struct DrawingRelease {
    CIMGOpenDwg& converter;
    ~DrawingRelease() {
      converter.finishReadWarmup();
      converter.lateNames_.reset();  // names given late are this drawing's alone
      if (!converter.keepsLastDrawing()) converter.releaseLastDrawing();
      converter.services.removeConversionFolders();
    }
  } const release{*this};
  failure_.clear();
  omissions_.clear();
  written_.clear();
  pictureRenames_.clear();
  // Every layout: its own pictures and names; the output name handed in stays as it is.
  if (SpaceType == 4) {
    try {
      return convertAllLayouts(inputPath, OutputFolder);
    } catch (const OdError& error) {
      failure_ = "Can not convert drawing " + inputPath + ": " + error.description().toUtf8();
    } catch (const std::bad_alloc&) {
      failure_ = outOfMemoryFailure(inputPath);
    } catch (const std::exception& error) {
      failure_ = "Can not convert drawing " + inputPath + ": " + error.what();
    }
    return false;
  }
  // The surface first, so a picture size that cannot be made fails before any reading; it is
  // cleared once the drawing is read, just before it is drawn.
  std::optional<OutputSurface> surface;
  try {
    surface.emplace(makeOutputSurface(true));
  } catch (const std::exception& error) {
    failure_ = std::string("Can not make the picture: ") + error.what();
    return false;
  }
  try {
    OdDbDatabasePtr database = openDrawing(inputPath);
    if (database.isNull()) return false;
    awaitNames();
    giveModelView(database.get());
    switchOffLayers(database.get(), offLayers);
    if (!importedDwf_) chooseLayout(database.get());
    drawAndSave(database.get(), *surface, outputName);
    return true;
  } catch (const OdError& error) {
    failure_ = "Can not convert drawing " + inputPath + ": " + error.description().toUtf8();
  } catch (const std::bad_alloc&) {
    failure_ = outOfMemoryFailure(inputPath);
  } catch (const std::exception& error) {
    failure_ = "Can not convert drawing " + inputPath + ": " + error.what();
  }
  return false;
}

void CIMGOpenDwg::awaitNames() {
  if (!lateNames_) return;
  const LateNames names = *lateNames_;
  lateNames_.reset();
  names.given->wait();
  if (!*names.whole) throw std::runtime_error("the batch could not name the drawing's pictures");
  pictureBaseName_ = *names.pictureBase;
  batchPictureBases_ = names.batchBases;
}

OdGiConversion CIMGOpenDwg::startConversion() {
  // The memory what grows with the drawing may take: its share of the machine's, fixed for the
  // whole conversion; and the time it may take, from now on.
  return OdGiConversion(&drawReport_, std::make_shared<OdMemoryBudget>(memoryBudget()),
                        std::make_shared<OdTimeBudget>(timeBudget_));
}

void CIMGOpenDwg::drawAndSave(OdDbDatabase* database, OutputSurface& surface,
                              std::string& outputName) {
  std::optional<OdGiConversion> own;
  if (OdGiConversion::current() == nullptr) own.emplace(&drawReport_);
  drawReport_.startPicture();
  surface.readyToDraw();
  {
    // The context forgets the database should the database go first; the device made on the
    // context goes before the context does.
    OdStaticRxObject<ConversionDrawContext> context(*OdGiConversion::current());
    context.bindDatabase(database, true);
    oleItems.clear();
    primitivesDrawn_ = 0;
    resetDrawingState();
    renderDrawing(database, context);
    context.bindDatabase(nullptr, false);
  }
  drawCollectedPictures(drawingFolder_);
  oleItems.clear();
  {
    // The save's share of the cores: all of them alone, fewer while a batch's workers convert
    // other drawings beside this one.
    const OdWorkThreadLimit saveThreads(static_cast<unsigned>(threadsAvailable()));
    savePicture(surface, outputName);
  }
  finishReadWarmup();
  // Decided by what reached the picture, not by its pixels: a layout drawn in the background
  // colour still drew something.
  written_.push_back({outputName, primitivesDrawn_ == 0});
}
