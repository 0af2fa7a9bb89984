// A visual style in files older than its properties: up to AC1024 the operations and the
// properties from 28 on travel in the "ACAD_XREC_ROUNDTRIP" xrecord as keyed groups
// ("RTVSPropertyOp<n>", "RTVSPost2010Prop<n>[ColorIndex|ColorRGB]", "RTVSPost2010PropOp<n>"),
// and up to AC1018 the style carries the object version mark. A read takes both back.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>
#include "db/core/OdDbCoreHelpers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/objects/proxies/OdDbObjectVersionMark.h"
#include "db/objects/styles/OdDbVisualStyle.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"

using namespace OdGiVisualStyleProperties;

namespace {
constexpr int kRtLastVersionWithoutStyles = 21;
constexpr int kRtLastVersionWithoutFullList = 29;
constexpr int kRtLastVersionWithoutOperations = 27;
constexpr int kRtFirstNewerProperty = 28;
constexpr OdInt32 kRtNoRgb = OdInt32(0xFF000000);
constexpr OdInt32 kRtTwoDimensionalWireframe = 4;

OdResBufPtr rtKey(const char* format, int property) {
  char text[48];
  std::snprintf(text, sizeof text, format, property);
  return OdResBuf::newRb(102, OdString::fromUtf8(text));
}

void rtAppendValue(OdResBufPtr& head, const OdGiVisualStyle& style, int n) {
  const OdGiVariantPtr value = style.trait(Property(n));
  switch (value->type()) {
    case OdGiVariant::kColor: {
      const OdCmEntityColor color = value->asColor();
      OdDbRoundTrip::append(head, rtKey("RTVSPost2010Prop%dColorIndex", n));
      OdDbRoundTrip::append(head, OdResBuf::newRb(90, OdInt64(color.colorIndex())));
      OdDbRoundTrip::append(head, rtKey("RTVSPost2010Prop%dColorRGB", n));
      const OdInt32 rgb = color.isByColor() ? OdInt32(color.color() & 0xFFFFFF) : kRtNoRgb;
      OdDbRoundTrip::append(head, OdResBuf::newRb(90, OdInt64(rgb)));
      return;
    }
    case OdGiVariant::kBoolean:
      OdDbRoundTrip::append(head, rtKey("RTVSPost2010Prop%d", n));
      OdDbRoundTrip::append(head, OdResBuf::newRb(280, OdInt64(value->asBoolean() ? 1 : 0)));
      return;
    case OdGiVariant::kInt:
      OdDbRoundTrip::append(head, rtKey("RTVSPost2010Prop%d", n));
      OdDbRoundTrip::append(head, OdResBuf::newRb(90, OdInt64(value->asInt())));
      return;
    case OdGiVariant::kDouble:
      OdDbRoundTrip::append(head, rtKey("RTVSPost2010Prop%d", n));
      OdDbRoundTrip::append(head, OdResBuf::newRb(140, value->asDouble()));
      return;
    default:
      OdDbRoundTrip::append(head, rtKey("RTVSPost2010Prop%d", n));
      OdDbRoundTrip::append(head, OdResBuf::newRb(1, value->asString()));
      return;
  }
}

OdResBufPtr rtItems(const OdGiVisualStyle& style, int version) {
  OdResBufPtr head;
  if (version <= kRtLastVersionWithoutOperations) {
    for (int n = 0; n < kPropertyCount; ++n) {
      OdDbRoundTrip::append(head, rtKey("RTVSPropertyOp%d", n));
      OdDbRoundTrip::append(head, OdResBuf::newRb(70, OdInt64(style.traitOperation(Property(n)))));
    }
  }
  for (int n = kRtFirstNewerProperty; n < kPropertyCount; ++n) {
    rtAppendValue(head, style, n);
    OdDbRoundTrip::append(head, rtKey("RTVSPost2010PropOp%d", n));
    OdDbRoundTrip::append(head, OdResBuf::newRb(70, OdInt64(style.traitOperation(Property(n)))));
  }
  return head;
}

// A key's kind and number: "RTVSPost2010PropOp<n>" and "RTVSPropertyOp<n>" are operations,
// "RTVSPost2010Prop<n>..." values; `restAt` is where what follows the digits begins.
enum class RtKey { kOther, kOperation, kPropertyOperation, kValue };

// Every round-trip item of every style of an older drawing passes here (thousands per read):
// the key is looked at in place, nothing is allocated.
RtKey rtClassify(const OdString& text, int& number, int& restAt) {
  static constexpr std::u16string_view kValuePrefix = u"RTVSPost2010Prop";  // "Op" an operation
  static constexpr std::u16string_view kOldOperationPrefix = u"RTVSPropertyOp";
  const std::u16string_view key(text.c_str(), static_cast<std::size_t>(text.getLength()));
  auto startsWith = [&](std::u16string_view prefix) {
    // A compare of a fixed length, which the compiler makes a few word compares.
    return key.size() > prefix.size() &&
           std::memcmp(key.data(), prefix.data(), prefix.size() * sizeof(char16_t)) == 0;
  };
  auto digitAt = [&](std::size_t at) {
    return at < key.size() && key[at] >= u'0' && key[at] <= u'9';
  };
  RtKey kind = RtKey::kOther;
  std::size_t at = 0;
  if (startsWith(kValuePrefix)) {
    at = kValuePrefix.size();
    if (key.size() > at + 2 && key[at] == u'O' && key[at + 1] == u'p' && digitAt(at + 2)) {
      kind = RtKey::kOperation;
      at += 2;
    } else if (digitAt(at)) {
      kind = RtKey::kValue;
    }
  } else if (startsWith(kOldOperationPrefix) && digitAt(kOldOperationPrefix.size())) {
    kind = RtKey::kPropertyOperation;
    at = kOldOperationPrefix.size();
  }
  if (kind == RtKey::kOther) return kind;
  // Numbers past the property range are told apart from those in it; their size is kept small
  // so that a long run of digits cannot overflow.
  long long value = 0;
  for (; digitAt(at); ++at) value = std::min<long long>(value * 10 + (key[at] - u'0'), 1000000);
  number = int(value);
  restAt = static_cast<int>(at);
  return kind;
}

// Whether the key goes on with exactly `tail` after the property number.
bool rtRestIs(const OdString& key, int restAt, std::u16string_view tail) {
  const std::u16string_view whole(key.c_str(), static_cast<std::size_t>(key.getLength()));
  return whole.substr(static_cast<std::size_t>(restAt)) == tail;
}

// Walks the items (looked at where the xrecord keeps them: a read keeps them without a chain);
// true when every one was understood.
bool rtRestore(OdGiVisualStyle& style, const std::vector<OdResBufView>& items) {
  std::size_t at = 0;
  while (at < items.size()) {
    const OdResBufView* item = &items[at];
    if (item->restype() != 102) return false;
    int n = 0;
    int restAt = 0;
    // The key's text where the record keeps it: a copy would take and give back a reference
    // with locked instructions for each of thousands of items.
    const OdString* keptKey = std::get_if<OdString>(&item->value());
    const OdString madeKey = keptKey ? OdString() : item->getString();
    const OdString& key = keptKey ? *keptKey : madeKey;
    const RtKey kind = rtClassify(key, n, restAt);
    const OdResBufView* value = at + 1 < items.size() ? &items[at + 1] : nullptr;
    if (kind == RtKey::kOther) return false;
    if (kind != RtKey::kValue) {
      if (n >= kPropertyCount) {
        if (kind != RtKey::kPropertyOperation) return false;
        at += 2;
        continue;
      }
      if (!value || value->restype() != 70) return false;
      style.setTraitOperation(Property(n), Operation(value->getInt16()));
      at += 2;
      continue;
    }
    if (n >= kPropertyCount || !value) return false;
    const Property p = Property(n);
    bool stored = true;
    switch (value->restype()) {
      case 1:
        stored = style.setTraitString(p, value->getString());
        break;
      case 140:
        stored = style.setTraitDouble(p, value->getDouble());
        break;
      case 280:
        stored = style.setTraitBool(p, value->getInt16() != 0);
        break;
      case 90: {
        const OdInt32 v = value->getInt32();
        if (odVisualStylePropertyValueType(n) != OdGiVariant::kColor) {
          stored = style.setTraitInt(p, v);
        } else if (rtRestIs(key, restAt, u"ColorIndex")) {
          // An index no colour has ends the walk like any other damaged item.
          if (v < 0 || v > 257) return false;
          OdCmEntityColor color;
          color.setColorIndex(OdInt16(v));
          stored = style.setTraitColor(p, color);
        } else if (rtRestIs(key, restAt, u"ColorRGB")) {
          if (OdUInt32(v) < 0x1000000u)
            stored = style.setTraitColor(
                p, OdCmEntityColor(OdUInt8(v >> 16), OdUInt8(v >> 8), OdUInt8(v)));
        } else {
          return false;
        }
        break;
      }
      default:
        return false;
    }
    // A value of another kind than its property's is not taken; the walk goes on.
    (void)stored;
    at += 2;
  }
  return true;
}
}  // namespace

void OdDbVisualStyleImpl::convertForSaveVersion(OdDbObject* style, int format, int version,
                                                bool saveRoundTrip) {
  if (version <= kRtLastVersionWithoutStyles && !saveRoundTrip) {
    style->setErasedState(true);
    return;
  }
  convertExtDictForSave(style, format, version, saveRoundTrip);
  if (version <= kLastVersionWithObjectVersionMark) odDbAddObjectVersionMark(style);
  if (version > kRtLastVersionWithoutStyles && version <= kRtLastVersionWithoutFullList &&
      saveRoundTrip) {
    const OdResBufPtr items = rtItems(m_style, version);
    OdDbRoundTrip::replaceItems(style, items.get());
  }
}

void OdDbVisualStyleImpl::convertAfterLoad(OdDbObject* style, int format, int version) {
  OdDbObjectImpl::convertAfterLoad(style, format, version);
  OdDbDatabase* db = style->hostDatabase();
  if (!db || objectId().isNull()) {
    restoreAfterLoad(style, format, version);
    return;
  }
  m_stepLeft = ReadStep{format, version};
  OdDbDatabaseImpl::getImpl(db)->m_stepsLeftForFirstOpen.push_back(objectId());
}

bool OdDbVisualStyleImpl::leavesExtDictStepForFirstOpen(OdDbObject* /*style*/, int format,
                                                        int version) {
  if (!m_stepLeft) return false;
  m_extDictStepLeft = ReadStep{format, version};
  return true;
}

void OdDbVisualStyleImpl::finishStepLeftForFirstOpen(OdDbObject* style) {
  const std::optional<ReadStep> step = std::exchange(m_stepLeft, std::nullopt);
  const std::optional<ReadStep> extDictStep = std::exchange(m_extDictStepLeft, std::nullopt);
  if (!step) return;
  // As the read's walk would have: a damaged record is told to the host, and the style stays
  // as far as it came.
  try {
    restoreAfterLoad(style, step->format, step->version);
  } catch (const OdError& error) {
    if (OdDbDatabase* db = style->hostDatabase(); db && db->appServices()) {
      OdString text = odDbGetObjectName(style);
      text += u": ";
      text += error.description();
      db->appServices()->warning(text);
    }
  }
  // The extension dictionaries' step, which passed the style by, as it runs for every object
  // (its failures pass in silence there too).
  if (!extDictStep || rare().m_xDictionaryId.isNull()) return;
  try {
    convertExtDictForVersion(style, extDictStep->format, extDictStep->version);
    if (!rare().m_xDictionaryId.isNull())
      restoreFromExtDictAfterLoad(style, extDictStep->format, extDictStep->version);
  } catch (const OdError&) {
  }
}

void OdDbVisualStyleImpl::restoreAfterLoad(OdDbObject* style, int /*format*/, int /*version*/) {
  odDbRemoveObjectVersionMark(style);
  if (m_style.type() == kRtTwoDimensionalWireframe) {
    m_style.setTraitBool(kPost2010Prop28, true, m_style.traitOperation(kPost2010Prop28));
    m_style.setTraitBool(kPost2010Prop30, false, m_style.traitOperation(kPost2010Prop30));
  }
  const OdDbObjectId id = OdDbRoundTrip::xrecordId(style);
  if (id.isNull()) return;
  // The items are looked at where the record keeps them, without a chain made of them: the
  // record goes once they are all understood, which they are in every drawing its own writer
  // saved.
  bool restored = false;
  {
    const OdDbObjectPtr opened = id.isErased() ? OdDbObjectPtr() : id.openObject();
    const OdDbXrecord* xrecord = OdDbXrecord::cast(opened.get()).get();
    restored = rtRestore(m_style, xrecord ? xrecord->itemViews() : std::vector<OdResBufView>());
  }
  if (restored) OdDbRoundTrip::storeOrErase(style, nullptr);
}

OdResult OdDbVisualStyle::openHook(OdDb::OpenMode mode) {
  OdDbVisualStyleImpl* impl = OdDbVisualStyleImpl::getImpl(this);
  if (impl->stepLeftForFirstOpen()) {
    // The step belongs to the read: not undone, and the style written to as the read's walk
    // opened it, an open for read taking it as an upgrade and a downgrade would.
    OdDbDatabase* db = hostDatabase();
    OdDbCore::SuppressUndo quiet(db ? OdDbDatabaseImpl::getImpl(db) : nullptr, db != nullptr);
    const bool forRead = !impl->isSet(OdDbStatus::kOpenForWrite);
    if (forRead) impl->applyOpenMode(OdDb::kForWrite);
    impl->finishStepLeftForFirstOpen(this);
    if (forRead) downgradeToRead();
  }
  return OdDbObject::openHook(mode);
}
