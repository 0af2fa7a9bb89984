/*
 * Builds and edits plot style tables. A table reaches its styles in three ways: a name index, a
 * list in order of addition, and an array that positional access uses, which is the list itself
 * until a separate mapping replaces it. Adding and removing keep all three in step, while copying
 * takes over the source's effective array. A mutex-guarded slot holds the current module, which
 * each table takes when it is constructed.
 */
#include "gi/plot/OdPsPlotStyleTableImpl.h"
#include <algorithm>
#include <mutex>
#include "gi/traits/OdAciPalette.h"
#include "gi/traits/OdCmEntityColor.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

std::mutex& moduleSlotMutex() {
  static std::mutex mutex;
  return mutex;
}

OdRxModule*& moduleSlot() {
  static OdRxModule* module = nullptr;
  return module;
}

// The smart pointer is built before the lock is released, so the slot cannot be changed between
// reading it and making the pointer.
OdRxModulePtr currentModule() {
  std::lock_guard<std::mutex> lock(moduleSlotMutex());
  return OdRxModulePtr(moduleSlot());
}

template <class Container, class Value>
typename Container::iterator findFirst(Container& items, const Value& value) {
  return std::find_if(items.begin(), items.end(),
                      [&](const auto& item) { return item.get() == value; });
}

}  // namespace

void odSetPlotStyleServicesModule(OdRxModule* module) {
  std::lock_guard<std::mutex> lock(moduleSlotMutex());
  moduleSlot() = module;
}

// Each table copies these 27 values, so setLineweightAt changes one table and leaves the shared
// defaults alone. Valid indices in a new table are 0 to 26.
const std::vector<double>& OdPsPlotStyleTableImpl::defaultLineweights() {
  static const std::vector<double> lineweights{0.0, 0.05, 0.09, 0.1,  0.13, 0.15, 0.18, 0.2,  0.25,
                                               0.3, 0.35, 0.4,  0.45, 0.5,  0.53, 0.6,  0.65, 0.7,
                                               0.8, 0.9,  1.0,  1.06, 1.2,  1.4,  1.58, 2.0,  2.11};
  return lineweights;
}

OdPsPlotStyleTableImpl::OdPsPlotStyleTableImpl()
    : m_module(currentModule()), m_lineweights(defaultLineweights()) {
  m_styleList.reserve(256);
}

double OdPsPlotStyleTableImpl::lineweightAt(OdUInt32 index) const {
  if (index >= m_lineweights.size()) throw OdError_InvalidIndex();
  return m_lineweights[index];
}

OdPsPlotStylePtr OdPsPlotStyleTableImpl::plotStyleAt(OdUInt32 index) const {
  const auto& styles = styleArray();
  if (index >= styles.size()) throw OdError_InvalidIndex();
  return styles[index];
}

OdPsPlotStylePtr OdPsPlotStyleTableImpl::findPlotStyle(const OdString& name) const {
  auto found = m_nameIndex.find(name);
  return found == m_nameIndex.end() ? OdPsPlotStylePtr() : found->second;
}

OdPsPlotStyleImplPtr OdPsPlotStyleTableImpl::addNewPlotStyle(const OdString& name) {
  OdString styleName = name;
  // The count is read before the style is appended, so an unnamed style added to an empty table is
  // "Style 0".
  if (styleName.isEmpty()) styleName.format(u"Style %d", int(plotStyleCount()));
  OdPsPlotStyleImplPtr style = OdRxObjectImpl<OdPsPlotStyleImpl>::createObject();
  style->setNameValue(styleName);
  style->setLocalizedNameValue(styleName);
  // The names must be set before this call, because the index key is read from the style at that
  // moment.
  appendPlotStyle(style.get());
  return style;
}

void OdPsPlotStyleTableImpl::appendPlotStyle(OdPsPlotStyle* style) {
  if (!style) throw OdError(eNullPtr);
  OdPsPlotStylePtr held(style);
  // emplace keeps an existing entry, so a second style with a taken name joins the list but
  // findPlotStyle still answers the first.
  m_nameIndex.emplace(style->localizedNameValue(), held);
  m_styleList.push_back(held);
  if (!m_arrayIsList) m_styleArray.push_back(held);
}

OdPsPlotStylePtr OdPsPlotStyleTableImpl::removePlotStyle(const OdPsPlotStyle* style) {
  if (!style) throw OdError(eNullPtr);
  auto indexed = m_nameIndex.find(style->localizedNameValue());
  if (indexed == m_nameIndex.end()) throw OdError(eInvalidInput);
  // Holds a reference while the containers drop theirs. The object removed is the indexed one,
  // which may differ from the argument if both have the same localized name.
  const OdPsPlotStylePtr removed = indexed->second;
  m_nameIndex.erase(indexed);

  auto inList = findFirst(m_styleList, removed.get());
  const std::size_t listPosition = std::size_t(inList - m_styleList.begin());
  if (inList != m_styleList.end()) m_styleList.erase(inList);
  // A separate array may order styles differently from the list, so its position replaces the list
  // position when the style is found there.
  std::size_t position = listPosition;
  if (!m_arrayIsList) {
    auto inArray = findFirst(m_styleArray, removed.get());
    if (inArray != m_styleArray.end()) {
      position = std::size_t(inArray - m_styleArray.begin());
      m_styleArray.erase(inArray);
    }
  }
  const auto& styles = styleArray();
  if (styles.empty()) return OdPsPlotStylePtr();
  // The zero test keeps the unsigned subtraction from wrapping. With A, B, C, removing C (position
  // 2) answers B at 1, and removing A answers B, now at 0.
  const std::size_t answer = position == 0 ? 0 : position - 1;
  return styles[std::min(answer, styles.size() - 1)];
}

void OdPsPlotStyleTableImpl::mapAciNames(const std::vector<OdString>& names) {
  std::vector<OdPsPlotStylePtr> mapped;
  mapped.reserve(names.size());
  for (const OdString& name : names) {
    OdPsPlotStylePtr style = findPlotStyle(name);
    if (style.isNull()) break;
    mapped.push_back(style);
  }
  // The loop stops at the first unknown name, which leaves mapped shorter: three names with the
  // second unknown give 1 against 3. No names would compare equal at 0, hence the separate test.
  if (names.empty() || mapped.size() != names.size()) {
    m_styleArray.clear();
    m_arrayIsList = true;
    return;
  }
  replaceStyleArray(mapped);
}

void OdPsPlotStyleTableImpl::setLineweightAt(double value, OdUInt32 index) {
  if (index >= m_lineweights.size()) throw OdError_InvalidIndex();
  m_lineweights[index] = value;
}

void OdPsPlotStyleTableImpl::replaceStyleArray(const std::vector<OdPsPlotStylePtr>& styles) {
  m_styleArray = styles;
  m_arrayIsList = false;
}

OdPsPlotStyleTableImplPtr OdPsPlotStyleTableImpl::cloneTable() const {
  OdPsPlotStyleTableImplPtr copy = OdRxObjectImpl<OdPsPlotStyleTableImpl>::createObject();
  copy->copyFromTable(this);
  return copy;
}

void OdPsPlotStyleTableImpl::copyFromTable(const OdRxObject* other) {
  const auto* source = dynamic_cast<const OdPsPlotStyleTableImpl*>(other);
  if (!source)
    odThrowNotThatKindOfClass(other ? other->isA() : nullptr, OdPsPlotStyleTable::desc());
  // Copying a table onto itself would otherwise turn an array that is the list into a separate
  // one.
  if (source == this) return;
  m_description = source->m_description;
  m_scaleFactor = source->m_scaleFactor;
  m_flags = source->m_flags;
  m_lineweights = source->m_lineweights;
  m_nameIndex = source->m_nameIndex;
  replaceStyleArray(source->styleArray());
}

void odPlotStyleColorFromInt(OdPsPlotStyleValues& values, OdInt32 value) {
  const auto word = OdUInt32(value);
  const auto red = OdUInt8(word >> 16), green = OdUInt8(word >> 8), blue = OdUInt8(word);
  values.color = (OdUInt32(OdCmEntityColor::kByColor) << 24) | (word & 0x00FFFFFFu);
  const bool white = red == 0xFF && green == 0xFF && blue == 0xFF;
  // With policy 0, red 0xFF0000 gives 4. With policy 2 it gives 6 for a moment, and the check
  // below takes it back to 2.
  if (white)
    values.colorPolicy = OdInt16(values.colorPolicy & ~4);
  else
    values.colorPolicy = OdInt16(values.colorPolicy | 4);
  if ((values.colorPolicy & 6) == 6) values.colorPolicy = OdInt16(values.colorPolicy & ~4);
  // White stays a true colour and is not looked up in the palette.
  if (white) return;
  const int index = odNearestAciForRgb(red, green, blue);
  // The nearest index is only a candidate; it replaces the true colour when its RGB equals the
  // file's exactly, so no colour is shifted by rounding to the palette.
  if (odAciToRgb(index) == (word & 0x00FFFFFFu))
    OdCmEntityColor::assignColorIndex(values.color, OdInt16(index));
}
