/*
 * Turns bytes read into whole steps of a host meter that only moves forward, and keeps counting
 * the position when there is no meter.
 */
#include "dwfimport/DwfImportProgress.h"
#include <cmath>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"

namespace TD_DWF_IMPORT {

DwfImportProgress::DwfImportProgress(OdDbDatabase* database) {
  m_services = database ? database->appServices() : nullptr;
  m_meter = m_services ? m_services->newProgressMeter() : nullptr;
  if (!m_meter) return;
  m_meter->setLimit(100);
  m_meter->start(OdString());
}

DwfImportProgress::~DwfImportProgress() {
  // A meter is only ever obtained from non-null services.
  if (m_meter) m_services->releaseProgressMeter(m_meter);
}

void DwfImportProgress::advanceTo(int position) {
  if (position > 100) position = 100;
  while (m_position < position) {
    if (m_meter) m_meter->advance();
    ++m_position;
  }
}

void DwfProgressShare::bytesRead(std::size_t read) const {
  if (!progress || size == 0) return;
  // With base 33, span 33.3 and half the bytes read, the share is 16.65: rounded it reaches 50,
  // truncated 49.
  const double share = span * static_cast<double>(read) / static_cast<double>(size);
  progress->advanceTo(base + static_cast<int>(truncated ? std::trunc(share) : std::round(share)));
}

}  // namespace TD_DWF_IMPORT
