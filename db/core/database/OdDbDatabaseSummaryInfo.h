// The drawing's summary information: the document properties a drawing carries (title,
// subject, author, keywords, comments, last saved by, revision number, hyperlink base) and its
// custom entries, in the order they
// were added (a key may come more than once). Kept with the database for as long as it lives.
#pragma once

#include <utility>
#include <vector>
#include "platform/kernel/OdString.h"

class OdDbDatabaseSummaryInfo {
 public:
  const OdString& getTitle() const { return m_title; }
  void setTitle(const OdString& text) { m_title = text; }
  const OdString& getSubject() const { return m_subject; }
  void setSubject(const OdString& text) { m_subject = text; }
  const OdString& getAuthor() const { return m_author; }
  void setAuthor(const OdString& text) { m_author = text; }
  const OdString& getKeywords() const { return m_keywords; }
  void setKeywords(const OdString& text) { m_keywords = text; }
  const OdString& getComments() const { return m_comments; }
  void setComments(const OdString& text) { m_comments = text; }
  const OdString& getLastSavedBy() const { return m_lastSavedBy; }
  void setLastSavedBy(const OdString& text) { m_lastSavedBy = text; }
  const OdString& getRevisionNumber() const { return m_revisionNumber; }
  void setRevisionNumber(const OdString& text) { m_revisionNumber = text; }
  const OdString& getHyperlinkBase() const { return m_hyperlinkBase; }
  void setHyperlinkBase(const OdString& text) { m_hyperlinkBase = text; }

  void addCustomEntry(const OdString& key, const OdString& value) {
    m_custom.emplace_back(key, value);
  }
  const std::vector<std::pair<OdString, OdString>>& customEntries() const { return m_custom; }

 private:
  OdString m_title, m_subject, m_author, m_keywords, m_comments, m_lastSavedBy;
  OdString m_revisionNumber, m_hyperlinkBase;
  std::vector<std::pair<OdString, OdString>> m_custom;
};
