// The settings that decide what a save writes for an older file version: the host services'
// SAVEROUNDTRIP switch, reached through a database or an object.
#pragma once

class OdDbDatabase;
class OdDbObject;

// The host services' SAVEROUNDTRIP switch of the database: round-trip data is written on a save
// to an older version only while it is on. On when the database has no host services (the
// switch's own default).
bool odDbSaveRoundTrip(const OdDbDatabase* database);
// The same through the object's database; on for an object outside a database.
bool odDbSaveRoundTrip(const OdDbObject* object);
