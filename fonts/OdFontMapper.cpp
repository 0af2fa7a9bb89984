/*
 * Parses "key;value" lines into a map and answers font names from it, either by one lookup or by
 * following mappings recursively until nothing further applies. One process-wide mapper sits
 * behind a mutex: odMapFontName fills it on demand and queries it under that lock, odFontMapper
 * hands it out, and odReleaseFontMapper drops it. Upper-casing both the keys and the names looked
 * up is what makes matching ignore case.
 */
#include "fonts/OdFontMapper.h"
#include "fonts/OdFontSupport.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMutex.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {

OdMutex& mapperLock() {
  static OdMutex lock;
  return lock;
}

OdFontMapperPtr& processMapper() {
  static OdFontMapperPtr mapper;
  return mapper;
}

OdString upper(OdString text) { return text.makeUpper(); }

// Only the text is upper-cased, so the suffix must be passed in capitals.
bool endsWith(const OdString& text, const OdChar* suffix) {
  const OdString end(suffix);
  return text.getLength() >= end.getLength() && upper(text.right(end.getLength())) == end;
}

}  // namespace

void OdFontMapper::loadMap(OdStreamBuf& stream) {
  OdString key, value;
  bool separated = false, dropping = false;
  const OdUInt64 length = stream.length();
  for (OdUInt64 at = stream.tell(); at < length; ++at) {
    const OdUInt8 byte = stream.getByte();
    if (byte == '\r' || byte == '\n') {
      // For CR LF the LF finds `separated` already cleared and adds nothing.
      if (separated) m_map.try_emplace(upper(key), value);
      key.empty();
      value.empty();
      separated = dropping = false;
    } else if (byte == ';') {
      // Text after a second ";" on the line is dropped.
      dropping = separated;
      separated = true;
    } else if (!separated) {
      key += OdChar(byte);
    } else if (!dropping) {
      value += OdChar(byte);
    }
  }
  // A last line without a line end is stored only if key and value are both non-empty.
  if (!key.isEmpty() && !value.isEmpty()) m_map.try_emplace(upper(key), value);
  m_loaded = true;
}

OdString OdFontMapper::mapName(const OdString& name) const {
  const auto it = m_map.find(upper(name));
  return it == m_map.end() ? OdString() : it->second;
}

OdString OdFontMapper::substituteFont(const OdString& name) {
  if (!m_loaded) return OdString();
  // An exception during an earlier substitution can leave names behind, which would look like
  // cycles here.
  m_following.clear();
  return substitute(name);
}

OdString OdFontMapper::substitute(const OdString& name) {
  OdString n = upper(name);
  if (!m_following.insert(n).second) {
    if (m_reported.insert(n).second) {
      OdString report;
      report.format(
          u"Font mapping of \"%ls\" leads back to itself; the mapping is not followed further",
          n.c_str());
      m_cycleReports.push_back(report);
    }
    // The name stays in the set because the outer call following it erases it; the empty answer
    // makes callers keep their last mapped value.
    return OdString();
  }
  OdString answer;
  const auto it = m_map.find(n);
  if (it != m_map.end()) {
    const OdString& v = it->second;
    answer = v;
    // With "romans;simplex", SIMPLEX.SHX is tried next; if that leads nowhere, the answer stays
    // "simplex". A value such as "arial.ttf" is final.
    if (v.find(u'.') < 0) {
      const OdString r = substitute(v + u".SHX");
      if (!r.isEmpty()) answer = r;
    } else if (endsWith(v, u".SHX")) {
      const OdString r = substitute(v);
      if (!r.isEmpty()) answer = r;
    }
  } else {
    const int slash = n.reverseFind(u'\\');
    bool done = false;
    if (slash >= 0) {
      const OdString file = n.mid(slash + 1);
      const OdString r = substitute(file);
      if (!r.isEmpty()) {
        answer = r;
        done = true;
      } else {
        n = file;
      }
    }
    if (!done) {
      if (n.find(u'.') < 0) {
        answer = substitute(n + u".SHX");
      } else {
        // An entry keyed without extension also serves file names: "ROMANS__.TTF" is looked up as
        // "ROMANS".
        OdString base = n.left(n.find(u'.'));
        while (base.getLength() > 1 && base[base.getLength() - 1] == u'_')
          base = base.left(base.getLength() - 1);
        if (base.isEmpty()) base = OdString(u".");
        const OdString m = mapName(base);
        if (!m.isEmpty()) {
          answer = m;
          // "romans;romans.shx" asked for ROMANS.SHX ends here instead of being reported as a
          // cycle.
          if (upper(m) != n) {
            const OdString r = substitute(upper(m));
            if (!r.isEmpty()) answer = r;
          }
        }
      }
    }
  }
  // `n` may have been cut to the bare file name, so the inserted key is rebuilt from `name`.
  m_following.erase(upper(name));
  return answer;
}

OdString odMapFontName(const OdString& requested, const OdString& mapFileName, bool full) {
  OdMutexAutoLock guard(mapperLock());
  OdFontMapperPtr& mapper = processMapper();
  // Once a map is loaded, `mapFileName` is ignored until the mapper is released.
  if ((!mapper || !mapper->isLoaded()) && !mapFileName.isEmpty() &&
      odFontSystemServices().accessFile(mapFileName, Oda::kFileRead)) {
    try {
      OdStreamBufPtr stream = odFontSystemServices().createFile(
          mapFileName, Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting);
      if (stream) {
        if (!mapper) mapper = OdRxObjectImpl<OdFontMapper>::createObject();
        mapper->loadMap(*stream);
      }
    } catch (const OdError&) {
      // An unreadable mapping file leaves the mapper unloaded; fonts are then found without it.
    }
  }
  if (!mapper || !mapper->isLoaded()) return OdString();
  return full ? mapper->substituteFont(requested) : mapper->mapName(requested);
}

OdFontMapperPtr odFontMapper() {
  OdMutexAutoLock guard(mapperLock());
  return processMapper();
}

void odReleaseFontMapper() {
  OdMutexAutoLock guard(mapperLock());
  processMapper() = nullptr;
}
