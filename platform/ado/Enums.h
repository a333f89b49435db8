#pragma once
// The ADO and ADOX constants the program passes around, with their usual names and values.

namespace ado {

// Cursor location
constexpr int adUseNone = 1;
constexpr int adUseServer = 2;
constexpr int adUseClient = 3;

// Cursor type
constexpr int adOpenUnspecified = -1;
constexpr int adOpenForwardOnly = 0;
constexpr int adOpenKeyset = 1;
constexpr int adOpenDynamic = 2;
constexpr int adOpenStatic = 3;

// Lock type
constexpr int adLockUnspecified = -1;
constexpr int adLockReadOnly = 1;
constexpr int adLockPessimistic = 2;
constexpr int adLockOptimistic = 3;
constexpr int adLockBatchOptimistic = 4;

// Command type and execute options
constexpr int adCmdUnspecified = -1;
constexpr int adCmdText = 1;
constexpr int adCmdTable = 2;
constexpr int adCmdStoredProc = 4;
constexpr int adCmdUnknown = 8;
constexpr int adCmdTableDirect = 512;
constexpr int adExecuteNoRecords = 128;
constexpr int adOptionUnspecified = -1;

// Object state
constexpr int adStateClosed = 0;
constexpr int adStateOpen = 1;
constexpr int adStateConnecting = 2;

// Data types
constexpr int adEmpty = 0;
constexpr int adSmallInt = 2;
constexpr int adInteger = 3;
constexpr int adSingle = 4;
constexpr int adDouble = 5;
constexpr int adCurrency = 6;
constexpr int adDate = 7;
constexpr int adBSTR = 8;
constexpr int adBoolean = 11;
constexpr int adVariant = 12;
constexpr int adDecimal = 14;
constexpr int adTinyInt = 16;
constexpr int adUnsignedTinyInt = 17;
constexpr int adUnsignedSmallInt = 18;
constexpr int adUnsignedInt = 19;
constexpr int adBigInt = 20;
constexpr int adUnsignedBigInt = 21;
constexpr int adGUID = 72;
constexpr int adBinary = 128;
constexpr int adChar = 129;
constexpr int adWChar = 130;
constexpr int adNumeric = 131;
constexpr int adDBDate = 133;
constexpr int adDBTime = 134;
constexpr int adDBTimeStamp = 135;
constexpr int adChapter = 136;
constexpr int adVarChar = 200;
constexpr int adLongVarChar = 201;
constexpr int adVarWChar = 202;
constexpr int adLongVarWChar = 203;
constexpr int adVarBinary = 204;
constexpr int adLongVarBinary = 205;

// Field attributes
constexpr long adFldUpdatable = 0x4;
constexpr long adFldUnknownUpdatable = 0x8;
constexpr long adFldFixed = 0x10;
constexpr long adFldIsNullable = 0x20;
constexpr long adFldMayBeNull = 0x40;
constexpr long adFldLong = 0x80;
constexpr long adFldRowID = 0x100;
constexpr long adFldIsChapter = 0x2000;
constexpr long adFldKeyColumn = 0x8000;

// Edit mode
constexpr int adEditNone = 0;
constexpr int adEditInProgress = 1;
constexpr int adEditAdd = 2;
constexpr int adEditDelete = 4;

// Record status (bit flags)
constexpr int adRecOK = 0;
constexpr int adRecNew = 0x1;
constexpr int adRecModified = 0x2;
constexpr int adRecDeleted = 0x4;
constexpr int adRecUnmodified = 0x8;
constexpr int adRecConcurrencyViolation = 0x800;
constexpr int adRecIntegrityViolation = 0x1000;

// Filter groups
constexpr int adFilterNone = 0;
constexpr int adFilterPendingRecords = 1;
constexpr int adFilterAffectedRecords = 2;
constexpr int adFilterFetchedRecords = 3;
constexpr int adFilterConflictingRecords = 5;

// Affect
constexpr int adAffectCurrent = 1;
constexpr int adAffectGroup = 2;
constexpr int adAffectAll = 3;

// Search direction
constexpr int adSearchForward = 1;
constexpr int adSearchBackward = -1;

// Bookmarks for Move and Find (passed as Long; real bookmarks are Doubles)
constexpr int adBookmarkCurrent = 0;
constexpr int adBookmarkFirst = 1;
constexpr int adBookmarkLast = 2;

// Positions
constexpr long adPosUnknown = -1;
constexpr long adPosBOF = -2;
constexpr long adPosEOF = -3;

// Marshal options
constexpr int adMarshalAll = 0;
constexpr int adMarshalModifiedOnly = 1;

// Event status and reasons
constexpr int adStatusOK = 1;
constexpr int adStatusErrorsOccurred = 2;
constexpr int adStatusCantDeny = 3;
constexpr int adStatusCancel = 4;
constexpr int adRsnAddNew = 1;
constexpr int adRsnDelete = 2;
constexpr int adRsnUpdate = 3;
constexpr int adRsnUndoUpdate = 4;
constexpr int adRsnUndoAddNew = 5;
constexpr int adRsnRequery = 7;
constexpr int adRsnMove = 10;
constexpr int adRsnMoveFirst = 12;
constexpr int adRsnMoveNext = 13;
constexpr int adRsnMovePrevious = 14;
constexpr int adRsnMoveLast = 15;

// Schema rowsets
constexpr int adSchemaColumns = 4;
constexpr int adSchemaIndexes = 12;
constexpr int adSchemaTables = 20;
constexpr int adSchemaPrimaryKeys = 28;

// Parameter direction
constexpr int adParamUnknown = 0;
constexpr int adParamInput = 1;
constexpr int adParamOutput = 2;
constexpr int adParamInputOutput = 3;
constexpr int adParamReturnValue = 4;

// ADOX column attributes
constexpr long adColFixed = 1;
constexpr long adColNullable = 2;

// Error numbers raised by the layer (vb::Err::Number)
constexpr long adErrProvider = -2147467259;       // the database refused a statement
constexpr long adErrFieldTooSmall = -2147217887;  // text longer than its column
constexpr long adErrRowNotLocated = -2147217864;  // optimistic check of a batch failed
constexpr long adErrCommandSyntax = -2147217900;  // a SHAPE command that cannot be read
constexpr long adErrInvalidArgument = 3001;
constexpr long adErrNoCurrentRecord = 3021;
constexpr long adErrIllegalOperation = 3219;
constexpr long adErrFeatureNotAvailable = 3251;
constexpr long adErrItemNotFound = 3265;
constexpr long adErrObjectInCollection = 3367;
constexpr long adErrDataConversion = 3421;
constexpr long adErrObjectClosed = 3704;
constexpr long adErrObjectOpen = 3705;
constexpr long adErrProviderNotFound = 3706;
constexpr long adErrInvalidConnection = 3709;

}  // namespace ado
