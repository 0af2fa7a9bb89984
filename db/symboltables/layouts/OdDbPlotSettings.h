// OdDbPlotSettings: one page setup: the plot device and paper, the part of the drawing that is
// plotted (display, extents, limits, a named view, a window or the layout), its placement and
// scale on the paper, the plot style table and the shade-plot choice. Every layout carries one.
#pragma once

#include "db/core/database/FileDependencyHolder.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "platform/ge/OdGePoint2d.h"

class OdDbDatabase;

class OdDbPlotSettingsImpl : public OdDbObjectImpl {
 public:
  static OdDbPlotSettingsImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbPlotSettingsImpl*>(OdDbObjectImpl::getImpl(object));
  }
  // Plot layout flags (group 70).
  enum Flags : OdUInt16 {
    kPlotViewportBorders = 0x1,
    kShowPlotStyles = 0x2,
    kPlotCentered = 0x4,
    kPlotHidden = 0x8,
    kUseStandardScale = 0x10,
    kPlotPlotStyles = 0x20,
    kScaleLineweights = 0x40,
    kPrintLineweights = 0x80,
    kDrawViewportsFirst = 0x200,
    kModelType = 0x400,
    kZoomToPaperOnUpdate = 0x1000,
  };

  OdGePoint2d m_paperImageOrigin;              // 148, 149
  double m_standardScaleFactor = 1.0;          // 147
  OdInt16 m_standardScaleType = 16;            // 75
  OdString m_currentStyleSheet;                // 7
  OdInt16 m_plotType = 5;                      // 74
  OdInt16 m_plotRotation = 0;                  // 73
  OdInt16 m_plotPaperUnits = 0;                // 72
  double m_customScaleDenominator = 1.0;       // 143
  double m_customScaleNumerator = 1.0;         // 142
  OdGePoint2d m_plotWindowUpperRight;          // 140, 141
  OdGePoint2d m_plotWindowLowerLeft;           // 48, 49
  OdGePoint2d m_plotOrigin;                    // 46, 47
  double m_paperHeight = 0.0;                  // 45
  double m_paperWidth = 0.0;                   // 44
  double m_topMargin = 0.0;                    // 43
  double m_rightMargin = 0.0;                  // 42
  double m_bottomMargin = 0.0;                 // 41
  double m_leftMargin = 0.0;                   // 40
  OdDbObjectId m_plotViewId;                   // 6 (by name)
  OdDbObjectId m_shadePlotId;                  // 333
  OdString m_mediaName;                        // 4
  OdString m_plotDeviceName = u"none_device";  // 2
  OdString m_mediaDisplayName;
  OdString m_plotSettingsName;             // 1
  OdUInt16 m_flags = 0x2B0;                // 70
  OdInt16 m_shadePlotMode = 0;             // 76
  OdInt16 m_shadePlotResolutionLevel = 2;  // 77
  OdInt16 m_shadePlotCustomDpi = 300;      // 78
  // The plot configuration file (a device name that ends in ".pc3") and the plot style table,
  // in the drawing's file dependency list while the settings are in it and not erased.
  FileDependencyHolder m_plotConfigDependency;
  FileDependencyHolder m_plotStyleDependency;

  OdDbPlotSettingsImpl() {
    m_plotConfigDependency.init(u"Acad:PlotConfig");
    m_plotStyleDependency.init(u"Acad:PlotStyle");
  }

  // A device name given or read from a file. Only a configuration file (".pc3", written so) is
  // a dependency; any other device drops the file the settings named before.
  void takePlotDeviceName(const OdString& name, OdDbDatabase* database);
  // A style sheet given or read from a file; none leaves the holder empty and unregistered.
  void takeStyleSheet(const OdString& name, OdDbDatabase* database);
  bool hasFlag(OdUInt16 bit) const { return (m_flags & bit) != 0; }
  void setFlag(OdUInt16 bit, bool on) {
    m_flags = on ? OdUInt16(m_flags | bit) : OdUInt16(m_flags & ~bit);
  }
};

class OdDbPlotSettings : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbPlotSettings);

  // Shade plot modes (group 76); modes 4 and 5 name their style by the shade plot id.
  enum ShadePlotType {
    kAsDisplayed = 0,
    kWireframe = 1,
    kHidden = 2,
    kRendered = 3,
    kVisualStyle = 4,
    kRenderPreset = 5
  };

  // ---- getters (each checks the object is open for read) ----
  OdString getPlotSettingsName() const;
  // Left, bottom, right, top.
  void getPlotPaperMargins(double& left, double& bottom, double& right, double& top) const;
  double leftMargin() const;
  double bottomMargin() const;
  double rightMargin() const;
  double topMargin() const;
  void paperSizeValues(double& width, double& height) const;
  OdString getCanonicalMediaName() const;
  OdString getPlotCfgName() const;
  // The device name as shown to people: "none_device" (in any case) becomes "None".
  OdString plotDeviceNameForDisplay() const;
  void getPlotOrigin(double& x, double& y) const;
  OdInt16 plotPaperUnits() const;
  OdInt16 plotRotation() const;
  OdInt16 plotType() const;
  OdInt16 stdScaleType() const;
  OdInt16 shadePlot() const;
  OdInt16 shadePlotResLevel() const;
  OdInt16 shadePlotCustomDPI() const;
  void getPlotWindowArea(double& xMin, double& yMin, double& xMax, double& yMax) const;
  void getCustomPrintScale(double& numerator, double& denominator) const;
  double getStdScale() const;
  OdString getCurrentStyleSheet() const;
  void getPaperImageOrigin(double& x, double& y) const;
  OdDbObjectId shadePlotId() const;
  OdDbObjectId plotViewId() const;
  // The name of the view the plot view id refers to; empty when there is none.
  OdString plotViewName() const;
  OdUInt16 plotLayoutFlags() const;

  bool showPlotStyles() const;
  bool plotCentered() const;
  bool plotHidden() const;
  bool hasStandardScaleFlag() const;
  bool plotPlotStyles() const;
  bool scaleLineweights() const;
  bool printLineweights() const;
  bool drawViewportsFirst() const;
  bool modelType() const;

  // ---- setters ----
  void setPlotHidden(bool on);
  // Whether transparency is plotted: not a field but the object's "PLOTTRANSPARENCY" extended
  // data, one 32-bit item 1 for on. Setting registers the application.
  bool plotTransparency() const;
  void setPlotTransparency(bool on);
  void setModelType(bool on);
  // Stores the mode and clears the shade plot id; modes 4 and 5 need an id and are refused
  // with 5 "Invalid input", nothing changed.
  OdResult setShadePlotMode(OdInt16 mode);
  // Stores the mode; the id is kept only for modes 4 and 5.
  OdResult setShadePlotModeAndId(OdInt16 mode, const OdDbObjectId& id);
  // The view record of that name in the database's view table (null when absent).
  void setPlotViewByName(OdDbDatabase* database, const OdString& name);

  // The "AcDbPlotSettings" groups; a filer at another subclass leaves the values as they are.
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  // The fields in DWG order (the plot view by name up to AC1015, the shade plot from AC1018).
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  // The same fields written in the orders their readers take.
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;

  // The two file dependencies join the list at the close, leave it with an erase and come back
  // with an un-erase.
  void closeHook() override;
  OdResult eraseHook(bool erasing) override;

 protected:
  explicit OdDbPlotSettings(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbPlotSettingsPtr = OdSmartPtr<OdDbPlotSettings>;

// The write access that the plot settings validator and the layout set-up use: the fields of
// the object open for write (62 "Not opened for write" otherwise), recorded for undo.
OdDbPlotSettingsImpl* odDbPlotSettingsForWrite(OdDbPlotSettings* settings);
