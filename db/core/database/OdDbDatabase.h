// OdDbDatabase: the drawing database. It owns every table, dictionary and entity of one drawing
// through their ids, hands out handles, keeps the header values and the classes the drawing
// holds, and broadcasts its creation and destruction. It is itself an object whose record
// (OdDbDatabaseImpl) holds everything; its own stub has handle 0.
#pragma once

#include "db/core/header/OdDbHeaderValues.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/xdata/OdResBuf.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdTimeStamp.h"

class OdDbDatabaseImpl;
class OdDbDatabaseSummaryInfo;
class OdDbLayerStateManager;
class OdDbDatabaseReactor;
class OdDbTransactionReactor;
class OdFileDependencyManager;
class OdDbUnitsFormatter;
class OdStreamBuf;

class OdDbDatabase : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbDatabase);

  // An empty database: no tables, its own stub with handle 0. Databases are made through the
  // class's creator or the host's newDatabase.
  OdDbDatabase();
  ~OdDbDatabase() override;

  // Drops one reference; when only the reference of its own id remains, the event reactors are
  // told the database goes, then its database reactors receive goodbye, then it is destroyed.
  void dropReference() override;
  // The references held outside the database: its own id's reference is not counted.
  long numRefs() const override;

  // ---- objects ----
  // Makes `object` resident with `owner`: a new stub for `handle` (0 takes the next free
  // handle). Null for a null object or one already resident here; 40 for an object of another
  // database; 15 for a taken handle.
  OdDbObjectId addObjectWithOwner(OdDbObject* object, const OdDbObjectId& owner = OdDbObjectId(),
                                  OdUInt64 handle = 0);
  // The id of a handle, or the null id.
  OdDbObjectId getOdDbObjectId(OdUInt64 handle) const;
  // The handle an object added now would get: the larger of HANDSEED and the map's next handle.
  OdUInt64 nextFreeHandle() const;
  OdUInt64 handseed() const;
  void setHandseed(OdUInt64 value);

  // ---- classes the drawing holds ----
  // Records the class of a new resident object unless it is built in (see the class map).
  void recordClassOfObject(const OdDbObject* object);
  void addClassToDictionary(OdRxClass* cls, bool moveToEnd = false);
  // Places `cls` at class number `number` (the first entry is number 500).
  void addClassAtNumber(int number, OdRxClass* cls);
  int numClasses() const;
  // The class at a position of the class order (position 0 is number 500); null outside.
  OdRxClass* classAt(int position) const;
  // The name of the entry at a position (an empty text outside).
  OdString classNameAt(int position) const;
  // The class number of a name (500 + the position of its last entry), or -1.
  int classNumberOf(const OdString& name) const;
  // The class recorded under a name (its last entry), or null.
  OdRxClass* findClass(const OdString& name) const;

  // ---- registered applications ----
  // True when a record was added; false when one of that name exists.
  bool addRegisteredApplication(const OdString& name);

  // ---- reactors ----
  void addReactor(OdDbDatabaseReactor* reactor);
  void removeReactor(OdDbDatabaseReactor* reactor);

  // ---- transactions ----
  // Objects changed inside a transaction stay held by the database until the outermost
  // transaction ends or is aborted. Finish and abort raise 192 "No active transactions" at
  // depth 0.
  void beginTransaction();
  void finishTransaction();
  void abortTransaction();
  int transactionDepth() const;
  // A bracket groups changes that belong together (a table rebuilt in one go): the database
  // reactors hear it open, close, or abort. Brackets nest; closing or aborting with none open
  // changes nothing and tells no one.
  void beginChangeBracket();
  void endChangeBracket();
  void abortChangeBracket();
  int changeBracketDepth() const;
  // The array does not hold the reactor; removing one that is absent does nothing.
  void addTransactionReactor(OdDbTransactionReactor* reactor);
  void removeTransactionReactor(OdDbTransactionReactor* reactor);

  // The outside files the objects of this database name.
  OdFileDependencyManager& fileDependencyManager();

  // ---- host and loading ----
  OdDbHostAppServices* appServices() const;
  void setAppServices(OdDbHostAppServices* services);
  // The format version of the file being read (33 for a new database).
  int fileVersion() const;
  bool isBeingLoaded() const;
  // Set by a file reader around its read: version of the file, 1 for a DXF loader, 0 otherwise.
  void setBeingLoaded(bool loading, int version = 33, int loaderKind = 0);
  // Completes a read whose loader is still attached (all of a partial read, the closing steps
  // of a full one); 0, and nothing done, when no loader is attached.
  OdResult readDwgFileContents();
  // Reads a DWG or DXF drawing from the stream into this database, which must have no content
  // yet. With audit information the read recovers. Failures are OdError exceptions.
  void readFromStream(OdStreamBuf* stream, bool partialLoad = false, OdDbAuditInfo* auditInfo = nullptr,
                      const OdString& password = OdString(), bool allowCodePageConversion = false);
  // True when the last read was of a DXF file.
  bool loadedFromDxf() const;
  // 0, 1 or 2; nothing when unchanged.
  void setMultiThreadMode(int mode);
  int multiThreadMode() const;

  // ---- default content ----
  // Fills an empty database with the tables, standard records, dictionaries, layouts and scales
  // every drawing has, in a fixed order of handles (see OdDbDefaultContent.cpp).
  void createDefaultContent(int measurement);

  // ---- tables and standard objects ----
  OdDbObjectId idOfBlockTable() const;
  OdDbObjectId idOfLayerTable() const;
  OdDbObjectId idOfTextStyleTable() const;
  OdDbObjectId idOfLinetypeTable() const;
  OdDbObjectId idOfViewTable() const;
  OdDbObjectId idOfUCSTable() const;
  OdDbObjectId idOfViewportTable() const;
  OdDbObjectId idOfRegAppTable() const;
  OdDbObjectId idOfDimStyleTable() const;
  OdDbObjectId idOfVXTable() const;
  OdDbObjectId idOfNamedObjectsDictionary() const;
  // Finishes the read's closing steps that objects left until they are first opened (a visual
  // style's round-trip values, which no picture asks for): a tool that lists or writes every
  // object calls it first, so that it sees the drawing as if each step had run in the read.
  void finishStepsLeftForFirstOpen();

  OdDbObjectId idOfLayerZero() const;
  OdDbObjectId idOfDefpointsLayer(bool create = true);
  OdDbObjectId idOfStandardTextStyle() const;
  OdDbObjectId idOfStandardDimStyle() const;
  OdDbObjectId idOfModelSpaceBlock() const;
  OdDbObjectId idOfPaperSpaceBlock() const;
  OdDbObjectId idOfLayoutDictionary(bool create = true);
  OdDbObjectId idOfPlotSettingsDictionary(bool create = true);
  OdDbObjectId idOfColorDictionary(bool create = true);
  OdDbObjectId idOfTableStyleDictionary(bool create = true);
  OdDbObjectId idOfDetailViewStyleDictionary(bool create = true);
  OdDbObjectId idOfSectionViewStyleDictionary(bool create = true);
  OdDbObjectId idOfMLeaderStyleDictionary(bool create = true);
  OdDbObjectId idOfScaleListDictionary(bool create = true);
  OdDbObjectId idOfPlotStyleNameDictionary(bool create = true);
  OdDbObjectId idOfGroupDictionary(bool create = true);
  OdDbObjectId idOfMlineStyleDictionary(bool create = true);
  OdDbObjectId idOfAcadRegApp() const;
  OdDbObjectId idOfContinuousLinetype() const;
  OdDbObjectId idOfByLayerLinetype() const;
  OdDbObjectId idOfByBlockLinetype() const;
  // "ACAD_MATERIAL" and "ACAD_VISUALSTYLE" (made when asked and missing).
  OdDbObjectId idOfMaterialDictionary(bool create = true);
  OdDbObjectId idOfVisualStyleDictionary(bool create = true);
  // "ACAD_SECTION_MANAGER", null when the drawing has none; never made here.
  OdDbObjectId idOfSectionManager() const;

  // The object context manager (annotation-scale collections), or null.
  OdRxObjectPtr objectContextManager() const;

  // ---- undo ----
  // Replays one of the database's own undo records (class tag already read; see
  // OdDbDatabasePartialUndo.cpp); records of another class go to the object part.
  OdResult applyPartialUndo(OdDbDwgFiler* undoFiler, OdRxClass* cls) override;
  // The long transaction the database takes part in; a change is recorded for undo (opcode 11).
  OdDbObjectId currentLongTransactionId() const;
  void setCurrentLongTransactionId(const OdDbObjectId& id);

  // ---- variables by name (see OdDbSysVars.h) ----
  // The value as a new buffer; 5 ("Invalid input") for a name no variable has.
  OdResBufPtr readVariableByName(const OdString& name);
  // Sets the variable through its setter and its checks; 5 for an unknown name, 4 ("Not
  // applicable") for a variable that is read-only by name.
  void writeVariableByName(const OdString& name, const OdResBuf* value);

  // ---- header values ----
  OdInt16 getMEASUREMENT() const;
  void setMEASUREMENT(OdInt16 value);
  bool getTILEMODE() const;
  bool tileMode() const { return getTILEMODE(); }
  // Switches between model and paper space; nothing when the value is unchanged.
  void setTILEMODE(bool on);
  OdCodePageId getDWGCODEPAGE() const;
  void setDWGCODEPAGE(OdCodePageId value);
  OdInt16 getINSUNITS() const;
  void setINSUNITS(OdInt16 value);
  OdDbObjectId getCLAYER() const;
  void setCLAYER(const OdDbObjectId& id);
  OdDbObjectId getTEXTSTYLE() const;
  // A record of this drawing's text style table (the null id is refused); TEXTSIZE takes the
  // style's last height used, silently.
  void setTEXTSTYLE(const OdDbObjectId& id);
  OdDbObjectId getCELTYPE() const;
  void setCELTYPE(const OdDbObjectId& id);
  OdDbObjectId getCMLSTYLE() const;
  void setCMLSTYLE(const OdDbObjectId& id);
  OdDbObjectId getDIMSTYLE() const;
  void setDIMSTYLE(const OdDbObjectId& id);
  OdDbObjectId getDIMTXSTY() const;
  void setDIMTXSTY(const OdDbObjectId& id);
  OdDbObjectId getCTABLESTYLE() const;
  void setCTABLESTYLE(const OdDbObjectId& id);
  OdDbObjectId getCMLEADERSTYLE() const;
  void setCMLEADERSTYLE(const OdDbObjectId& id);
  OdUInt8 getANNOTATIVEDWG() const;
  void setANNOTATIVEDWG(OdUInt8 value);
  OdTimeStamp getTDUCREATE() const;
  OdTimeStamp getTDUUPDATE() const;
  OdTimeStamp getTDINDWG() const;
  OdTimeStamp getTDUSRTIMER() const;
  // TDUCREATE = now (universal), TDUUPDATE = the same plus 1 ms, TDINDWG = TDUSRTIMER = 1 ms.
  void initTimeStamps();

  // ---- header values (every setter here, like those above and below but TILEMODE's and
  // DWGCODEPAGE's, runs the variable's protocol: the check its name gets too, the notices and the
  // undo record); strings, colours and transparency words are copied in and out ----
  OdCmColor getCECOLOR() const;
  void setCECOLOR(const OdCmColor& value);
  OdCmColor getINTERFERECOLOR() const;
  void setINTERFERECOLOR(const OdCmColor& value);
  OdCmColor getHPCOLOR() const;
  void setHPCOLOR(const OdCmColor& value);
  OdCmColor getHPBACKGROUNDCOLOR() const;
  void setHPBACKGROUNDCOLOR(const OdCmColor& value);
  // Raw transparency words (method byte and alpha).
  OdUInt32 getHPTRANSPARENCY() const;
  void setHPTRANSPARENCY(OdUInt32 value);
  OdUInt32 getCETRANSPARENCY() const;
  void setCETRANSPARENCY(OdUInt32 value);
  OdString getHYPERLINKBASE() const;
  void setHYPERLINKBASE(const OdString& value);
  OdString getPROJECTNAME() const;
  void setPROJECTNAME(const OdString& value);
  OdString getHPLAYER() const;
  void setHPLAYER(const OdString& value);
  OdString getVSAZEBRACOLOR1() const;
  void setVSAZEBRACOLOR1(const OdString& value);
  OdString getVSAZEBRACOLOR2() const;
  void setVSAZEBRACOLOR2(const OdString& value);
  OdString getCENTERCROSSGAP() const;
  void setCENTERCROSSGAP(const OdString& value);
  OdString getCENTERCROSSSIZE() const;
  void setCENTERCROSSSIZE(const OdString& value);
  OdString getCENTERLAYER() const;
  void setCENTERLAYER(const OdString& value);
  OdString getCENTERLTYPE() const;
  void setCENTERLTYPE(const OdString& value);
  OdString getCENTERLTYPEFILE() const;
  void setCENTERLTYPEFILE(const OdString& value);
  OdString getSTYLESHEET() const;
  void setSTYLESHEET(const OdString& value);
  OdString getMENU() const;
  void setMENU(const OdString& value);
  OdString getFINGERPRINTGUID() const;
  OdString getVERSIONGUID() const;

  // Values the entity defaults, drawing and audits read.
  double getCELTSCALE() const;
  void setCELTSCALE(const double& value);
  double getTHICKNESS() const;
  double getLTSCALE() const;
  void setLTSCALE(const double& value);
  OdInt32 getCELWEIGHT() const;  // lineweight value (-1 by layer)
  OdInt16 getCEPSNTYPE() const;
  OdDbObjectId getCEPSNID() const;
  OdInt16 getCSHADOW() const;
  OdDbObjectId getCMATERIAL() const;
  bool getPSTYLEMODE() const;
  bool getMSLTSCALE() const;
  void setMSLTSCALE(bool value);
  bool getVISRETAIN() const;
  bool getLWDISPLAY() const;
  void setLWDISPLAY(const bool& value);
  // Whether solids show their silhouettes (curved faces as outlines, not facets).
  bool getDISPSILH() const;
  // Whether light and camera glyphs show (lights whose own setting follows the drawing's), and
  // the lighting units (0 generic, 1 American, 2 international).
  OdInt8 getLIGHTGLYPHDISPLAY() const;
  void setLIGHTGLYPHDISPLAY(const OdInt8& value);
  bool getCAMERADISPLAY() const;
  void setCAMERADISPLAY(const bool& value);
  OdInt16 getLIGHTINGUNITS() const;
  void setLIGHTINGUNITS(const OdInt16& value);
  // The default size of new position markers, and whether the drawing's geographic location
  // shows in model space.
  double getGEOMARKPOSITIONSIZE() const;
  void setGEOMARKPOSITIONSIZE(const double& value);
  OdInt16 getGEOMARKERVISIBILITY() const;
  void setGEOMARKERVISIBILITY(const OdInt16& value);
  // Where the drawing lies on the earth, for the sun's position: latitude and longitude in
  // degrees, the time-zone code, and the north direction in radians.
  double getLATITUDE() const;
  void setLATITUDE(const double& value);
  double getLONGITUDE() const;
  void setLONGITUDE(const double& value);
  OdInt32 getTIMEZONE() const;
  void setTIMEZONE(const OdInt32& value);
  double getNORTHDIRECTION() const;
  void setNORTHDIRECTION(const double& value);
  bool getFILLMODE() const;
  bool getPSLTSCALE() const;
  // The paper-space values below take the current paper layout's when a layout is made current.
  void setPSLTSCALE(bool value);
  bool getPLIMCHECK() const;
  void setPLIMCHECK(bool value);
  OdGePoint3d getPINSBASE() const;
  void setPINSBASE(const OdGePoint3d& value);
  double getTEXTSIZE() const;
  // Above 0; within 1e-10 of the stored height, or a NaN, changes nothing. The current style's
  // last height used takes the new height (raises, with TEXTSIZE stored, when that style cannot
  // be opened for write).
  void setTEXTSIZE(double height);
  OdInt16 getPDMODE() const;
  double getPDSIZE() const;
  OdGePoint3d getINSBASE() const;
  OdGePoint3d getEXTMIN() const;
  OdGePoint3d getEXTMAX() const;
  OdGePoint3d getPEXTMIN() const;
  OdGePoint3d getPEXTMAX() const;
  void setPEXTMIN(const OdGePoint3d& value);
  void setPEXTMAX(const OdGePoint3d& value);
  OdGePoint2d getLIMMIN() const;
  OdGePoint2d getLIMMAX() const;
  void setLIMMIN(const OdGePoint2d& value);
  void setLIMMAX(const OdGePoint2d& value);
  OdGePoint2d getPLIMMIN() const;
  OdGePoint2d getPLIMMAX() const;
  void setPLIMMIN(const OdGePoint2d& value);
  void setPLIMMAX(const OdGePoint2d& value);
  // Creation and update time in local time (universal when the C library cannot place them).
  OdTimeStamp getTDCREATE() const;
  OdTimeStamp getTDUPDATE() const;
  // PROXYGRAPHICS: 1 when entities save their own proxy graphics, 0 when a placeholder box
  // stands in for them. The setter takes 0 and 1 only (OdError_InvalidSysvarValue otherwise);
  // files set the value as read.
  OdInt16 getPROXYGRAPHICS() const;
  void setPROXYGRAPHICS(OdInt16 value);

  // ---- the current UCS ----
  // Stores the five values of the model-space (UCSORG, UCSXDIR, UCSYDIR, UCSNAME,
  // UCSORTHOVIEW) or paper-space UCS at once, told to the reactors as "UCS" or "PUCS". False,
  // and nothing told, when all five equal the stored ones (within the global tolerances).
  bool setUCSVariable(const OdGePoint3d& origin, const OdGeVector3d& xAxis,
                      const OdGeVector3d& yAxis, const OdDbObjectId& namedUcs,
                      int orthographicType);
  bool setPUCSVariable(const OdGePoint3d& origin, const OdGeVector3d& xAxis,
                       const OdGeVector3d& yAxis, const OdDbObjectId& namedUcs,
                       int orthographicType);
  OdGePoint3d getUCSORG() const;
  OdGeVector3d getUCSXDIR() const;
  OdGeVector3d getUCSYDIR() const;
  OdDbObjectId getUCSNAME() const;
  OdInt16 getUCSORTHOVIEW() const;
  OdDbObjectId getUCSBASE() const;
  OdDbObjectId getPUCSBASE() const;
  double getELEVATION() const;
  // Nothing, and nothing told, when the value is the stored one.
  void setELEVATION(double value);
  // The stored value as read; the layouts hold it to its range (odDbMaxActiveViewports).
  OdInt16 getMAXACTVP() const;
  void setMAXACTVP(OdInt16 value);

  // The header's dimension variables (the current values new dimensions take).
  const OdDimensionInfo& dimensionVariables() const;
  OdDimensionInfo& dimensionVariables();
  // Gives a dimension style record (open for write) the header's dimension variables, with the
  // record's undo; OdError_NotThatKindOfClass for an object of another kind.
  void copyDimVarsTo(OdDbObject* style) const;
  OdString dimapost() const;
  void setDimapost(const OdString& value);
  OdString dimpost() const;
  void setDimpost(const OdString& value);
  OdString dimmzs() const;
  void setDimmzs(const OdString& value);
  OdString dimaltmzs() const;
  void setDimaltmzs(const OdString& value);
  OdCmColor dimclrd() const;
  void setDimclrd(const OdCmColor& value);
  OdCmColor dimclre() const;
  void setDimclre(const OdCmColor& value);
  OdCmColor dimclrt() const;
  void setDimclrt(const OdCmColor& value);
  OdCmColor dimtfillclr() const;
  void setDimtfillclr(const OdCmColor& value);

  // File version and maintenance version (33 and 4 for a new drawing).
  int fileFormatVersion() const;
  int maintenanceReleaseVersion() const;
  // The working version: after a read, the version and maintenance release of the file read,
  // until the conversion after the read raises them to the current format (33 and 4).
  int fileVersionAlt(int* maintenance = nullptr) const;
  void setFileVersionAlt(int version, int maintenance);
  // The larger of the id map's next handle and HANDSEED.
  OdUInt64 handleSeedMax() const { return nextFreeHandle(); }
  // Non-zero: objects that fail to read fail the read (see OdDbDatabaseImpl).
  OdInt32 readAuditInfo() const;

  // The drawing's units formatter: distances and angles in its LUNITS, LUPREC, AUNITS, AUPREC,
  // DIMZIN and UNITMODE, as they are when it is called.
  OdDbUnitsFormatter& unitsFormatter() const;
  // The drawing's summary information (document properties and custom entries).
  OdDbDatabaseSummaryInfo& summaryInfo() const;
  // The database's layer states (OdDbLayerStateManager.h), made on first ask by the class
  // registered for them: 255 "Not initialized yet" while none is. No reference is added.
  OdDbLayerStateManager* layerStateManager() const;

  // ---- annotation scale ----
  // The current annotation scale: the model-space one (paper-space viewports keep their own).
  OdRxObjectPtr getCANNOSCALE();
  OdRxObjectPtr modelAnnotationScale();
  void setCANNOSCALE(OdRxObject* scale);

  // ---- spaces ----
  // The block of the current space.
  OdDbObjectId currentSpaceBlockId() const;
  // The viewport record "*Active" in model space; null in paper space.
  OdDbObjectId activeViewportId() const;

  // ---- dimensions ----
  // The child style of `styleId` for a dimension class ("$0".."$7" by class), or null.
  OdDbObjectId childDimensionStyleId(const OdDbObjectId& styleId,
                                     const OdRxClass* dimensionClass) const;

  // The values a new dimension of `dimensionClass` takes: without a child style of DIMSTYLE for
  // its class, a copy of the header's dimension variables and DIMSTYLE itself; with one, for
  // each variable the child's value where the header agrees with DIMSTYLE, else the header's
  // (an override the new dimension keeps), and the child's id.
  void dimensionVariablesForNewDimension(const OdRxClass* dimensionClass, OdDimensionInfo& target,
                                         OdDbObjectId& styleId) const;

 private:
  // The record: the database libraries reach it through `OdDbDatabaseImpl::getImpl`, in the
  // header that only they include.
  friend class OdDbDatabaseImpl;
  OdDbDatabaseImpl* dbImpl() const { return m_pDbImpl; }
  OdDbDatabaseImpl* m_pDbImpl;
};
using OdDbDatabasePtr = OdSmartPtr<OdDbDatabase>;

// The derived class the "OdDbDatabase" descriptor creates databases of; it adds nothing.
class OdDbDatabaseHelper : public OdDbDatabase {};

// Registration of the database class ("OdDbDatabase", parent "AcDbObject", creator above): 313
// when registered already; removal: 255 when not registered.
void odDbRegisterDatabaseClass();
void odDbUnregisterDatabaseClass();

// The transparency word of a fraction: 0x2000000 | alpha, alpha = fraction * 255 cut toward
// zero, clamped to 0..255.
OdUInt32 odTransparencyFromFraction(double fraction);

// The default styles: the text style "Standard" and the dimension style "ISO-25" of a metric
// drawing ("Standard" otherwise), each looked up once and then kept by the database; the
// multiline style "Standard" (looked up every time; 2 "Invalid Drawing" when the dictionary of
// multiline styles is empty).
OdDbObjectId odStandardTextStyleId(OdDbDatabase* db);
OdDbObjectId odStandardDimStyleId(OdDbDatabase* db);
OdDbObjectId odStandardMlineStyleId(OdDbDatabase* db);
