// The converter's drawing context: the database's, drawing for the conversion it is made in, so
// the drawables tell that conversion's report what the picture leaves out.
#pragma once

#include "db/core/database/OdGiContextForDbDatabase.h"
#include "gi/OdGiConversion.h"

class ConversionDrawContext : public OdGiContextForDbDatabase {
 public:
  explicit ConversionDrawContext(OdGiConversion& conversion) : conversion_(conversion) {}
  OdGiConversion* conversion() const override { return &conversion_; }

 private:
  OdGiConversion& conversion_;
};
