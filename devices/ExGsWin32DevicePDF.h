// The property side of the picture devices: the settings every vectorizing device shares
// (OdCommonDeviceProps) and the Win32 part (ExGsWin32DevicePDF): the context to draw into, the
// resolution, the colour depth and the logical GDI palette. The converter configures a device
// through this dictionary before drawing ("WindowHDC1" takes the batch's metafile context).
//
// The device owns its Win32 part and is its client: the part tells the device when its target
// context changes.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/kernel/OdRxDispatchImpl.h"

// OdCommonDeviceProps: the properties every vectorizing device has, as a dictionary by name.
class OdCommonDeviceProps : public OdRxDispatchImpl<OdRxDictionary> {
 public:
  enum OptionBits : OdUInt8 { kMultithreadedRegen = 0x1, kForcePartialUpdate = 0x2 };
  // "KeepRecordings" unless set, and what a conversion draws through: off. A conversion draws
  // once, and its recordings only cost time and memory (bench/DECISIONS.md, "The graphics
  // cache").
  static constexpr bool kKeepRecordingsByDefault = false;

  bool doubleBufferEnabled() const { return m_doubleBuffer; }
  void setDoubleBufferEnabled(bool on) { m_doubleBuffer = on; }
  bool drawSelection() const { return m_drawSelection; }
  void setDrawSelection(bool on) { m_drawSelection = on; }
  bool drawDragging() const { return m_drawDragging; }
  void setDrawDragging(bool on) { m_drawDragging = on; }
  bool blocksCache() const { return m_blocksCache; }
  void setBlocksCache(bool on) { m_blocksCache = on; }
  // Whether the views record each entity into its cache node at regeneration and play the
  // recording at display, rather than drawing the entities at display.
  bool keepRecordings() const { return m_keepRecordings; }
  void setKeepRecordings(bool on) { m_keepRecordings = on; }
  bool dynamicSubEntHlt() const { return m_dynamicSubEntHlt; }
  void setDynamicSubEntHlt(bool on) { m_dynamicSubEntHlt = on; }
  bool multithreadedRegen() const { return (m_options & kMultithreadedRegen) != 0; }
  void setMultithreadedRegen(bool on) { setOption(kMultithreadedRegen, on); }
  bool forcePartialUpdate() const { return (m_options & kForcePartialUpdate) != 0; }
  void setForcePartialUpdate(bool on) { setOption(kForcePartialUpdate, on); }
  OdUInt16 maxRegenThreads() const { return m_maxRegenThreads; }
  void setMaxRegenThreads(OdUInt16 count) { m_maxRegenThreads = count; }
  OdRxObjectPtr colorConverter() const { return m_colorConverter; }
  void setColorConverter(OdRxObject* converter) { m_colorConverter = converter; }

  OdRxDictionaryPtr propertiesMap() const override;

  // An id past the map raises 5 "Invalid input"; both forms answer the value they replaced.
  OdRxObjectPtr putAt(const OdString& key, OdRxObject* value,
                      OdUInt32* resultId = nullptr) override;
  OdRxObjectPtr putAt(OdUInt32 id, OdRxObject* value) override;

 protected:
  // Appends this class's descriptors; a derived class runs it first, then appends its own.
  static void fillPropertyMap(OdRxDictionary& map);

 private:
  void setOption(OdUInt8 bit, bool on) {
    m_options = OdUInt8(on ? m_options | bit : m_options & ~bit);
  }

  bool m_doubleBuffer = true;
  bool m_drawSelection = false;
  bool m_drawDragging = false;
  bool m_blocksCache = false;
  bool m_keepRecordings = kKeepRecordingsByDefault;
  bool m_dynamicSubEntHlt = false;
  OdUInt8 m_options = 0;
  OdUInt16 m_maxRegenThreads = 4;
  OdRxObjectPtr m_colorConverter;
};

// ExGsWin32DevicePDF: the device's "Win32" properties under their old names; on Linux the
// handles they hold are those of our own GDI layer (platform/gdi).
class ExGsWin32DevicePDF : public OdCommonDeviceProps {
 public:
  // The device the part belongs to.
  class Client {
   public:
    virtual ~Client() = default;
    // "WindowHDC1" was set (also to the handle it had).
    virtual void onContextChanged() = 0;
  };

  ~ExGsWin32DevicePDF() override;

  void setClient(Client* client) { m_client = client; }

  kx::gdi::HDC hdc() const { return m_hdc; }
  void setHdc(kx::gdi::HDC dc);
  kx::gdi::Handle hwnd() const { return m_hwnd; }
  void setHwnd(kx::gdi::Handle window) { m_hwnd = window; }
  int dpiOverride() const { return m_dpiOverride; }
  void setDpiOverride(int dpi) { m_dpiOverride = dpi; }
  // The override when above 0; else the smaller of the context's two resolutions; else 1.
  int resolution() const;

  int colorDepth() const { return m_colorDepth; }
  void setColorDepth(int bits) { m_colorDepth = bits; }
  // BITSPIXEL of the context to draw into.
  int contextColorDepth() const { return kx::gdi::GetDeviceCaps(m_hdc, kx::gdi::BITSPIXEL); }
  bool paletteBased() const { return m_paletteBased; }
  void setPaletteBased(bool on) { m_paletteBased = on; }

  // For a palette-based device, a GDI palette of 2^depth entries from the logical palette
  // (colours red in the low byte, the top byte becoming the entry's flags), replacing the one
  // made before. It is not selected anywhere.
  void createPalette(const OdUInt32* colors, int count);
  kx::gdi::HPALETTE gdiPalette() const { return m_palette; }
  // Deletes the palette the part made.
  void deleteContext();

  OdRxDictionaryPtr propertiesMap() const override;

 protected:
  static void fillPropertyMap(OdRxDictionary& map);
  // The context, window and resolution properties under the given names.
  static void addWin32Properties(OdRxDictionary& map, const OdChar* hdcName, const OdChar* hwndName,
                                 const OdChar* dpiName);

 private:
  Client* m_client = nullptr;
  kx::gdi::HDC m_hdc = 0;
  kx::gdi::Handle m_hwnd = 0;
  kx::gdi::HPALETTE m_palette = 0;
  int m_colorDepth = 24;
  bool m_paletteBased = false;
  int m_dpiOverride = 0;
};
using ExGsWin32DevicePDFPtr = OdSmartPtr<ExGsWin32DevicePDF>;
