/*
 * Tracks the drawable behind a view property object: by id when it resides in a database, by a
 * held pointer otherwise. Setting the drawable picks the form, and opening later follows that
 * choice, so the setter has to run first. The class watcher at the end notes requests in a bit
 * mask and leaves the answer to its base class.
 */
#include "gs/OdGsProperties.h"
#include "gi/OdGiContext.h"
#include "gs/OdGsViewImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdGsProperties, OdRxObject)

void OdGsProperties::setUnderlyingDrawable(const OdGiDrawable* drawable, OdGiContext* context) {
  // Both forms are cleared first, so a change from a held drawable to a database one keeps no
  // stale reference.
  m_transient.release();
  m_persistentId = nullptr;
  if (!drawable) {
    m_passed = nullptr;
    m_context = nullptr;
    m_openCallback = nullptr;
    m_persistent = false;
    return;
  }
  m_persistent = drawable->residesInDatabase();
  if (m_persistent)
    m_persistentId = drawable->objectIdOf();
  else
    m_transient = OdGiDrawablePtr(drawable);
  m_passed = drawable;
  m_context = context;
  m_kind = drawable->drawableType();
}

OdGiContext* OdGsProperties::contextOf(const OdGsViewImpl* view) {
  return view ? view->userGiContext() : nullptr;
}

OdGiDrawablePtr OdGsProperties::openObject(OdDbStub* id, const OpenCallback& callback,
                                           OdGiContext* context) {
  if (!id) return OdGiDrawablePtr();
  if (callback) return callback(id);
  if (context) return context->openDrawable(id);
  return OdGiDrawablePtr();
}

OdGiDrawablePtr OdGsProperties::openUnderlyingDrawable() const {
  // Even a held drawable comes back null when neither a context nor a callback is set.
  if (!m_context && !m_openCallback) return OdGiDrawablePtr();
  if (!m_persistent) return m_transient;
  return openObject(m_persistentId, m_openCallback, m_context);
}

OdRxObject* OdGsCheckDrawableTraits::queryX(const OdRxClass* cls) const {
  // The mask has 32 bits, so listed classes past index 31 leave no mark; index 2 sets 0x4.
  for (std::size_t i = 0; i < m_watched.size() && i < 32; ++i)
    if (m_watched[i] == cls) m_result |= 1u << i;
  return OdGiDrawableTraits::queryX(cls);
}
