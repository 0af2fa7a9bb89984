// The records that inserts and the contents they share write in the cache file: aware flags,
// sharing keys, lists followed through their entity links, and the runs of implementation
// sections.
#pragma once

#include <unordered_set>
#include "gs/cache/OdGsAwareFlagsArray.h"
#include "gs/cache/OdGsSharedReferenceImpl.h"

class OdGsBaseModel;
class OdGsBaseVectorizer;
class OdGsEntityNode;
class OdGsFiler;
class OdGsNode;

void odgsWriteAwareFlags(OdGsFiler& filer, const OdGsAwareFlagsArray& flags);
void odgsReadAwareFlags(OdGsFiler& filer, OdGsAwareFlagsArray& flags);
void odgsWriteSharingKey(OdGsFiler& filer, const BlockSharingKey& key);
BlockSharingKey odgsReadSharingKey(OdGsFiler& filer);
// Writes `first` and its successors through the entity links, closed by an end marker; false
// when a node has no record.
bool odgsWriteEntityList(OdGsFiler& filer, const OdGsEntityNode* first,
                         OdGsBaseVectorizer* context);
// Reads implementation sections while the file has them; the end marker ends the run.
bool odgsReadReferenceImpls(OdGsBaseModel& model, OdGsFiler& filer, OdGsBaseVectorizer* context);
// The nodes that the inserts of the model write inside their own records (attributes and
// contents), or leave out (what an insert makes again when it draws): not written at the top
// of the model.
void odgsNodesWrittenByInserts(const OdGsNode& node, std::unordered_set<const OdGsNode*>& out);
