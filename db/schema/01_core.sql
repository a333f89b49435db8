-- Directory, form catalogue, components, contacts and code tables.
--
-- Declared types are the Jet names the data layer maps to field types: LONG (32-bit), SHORT
-- (16-bit), BYTE, SINGLE, DOUBLE, CURRENCY, DECIMAL(p,s), TEXT(n), CHAR(n), LONGTEXT (memo),
-- DATETIME, YESNO, and INTEGER PRIMARY KEY AUTOINCREMENT for a counter. Every text column compares
-- without regard to case, as Jet does. Flags hold -1 (set) and 0.
-- Column order is part of the interface (certification keys, ASCII files, positional inserts):
-- append only.

-- LEA directory, one row per LEA and fiscal year. No PERIOD_ID column: record sources join it by
-- comma with entry tables and name period_id unqualified. LEA_TYPE is in the key because a SELPA
-- row may carry the id of its administrative unit's district.
CREATE TABLE QVN_LEAS (
    FISCAL_YEAR LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    LEA_TYPE SHORT NOT NULL,
    COUNTY_NAME TEXT(50) COLLATE NOCASE,
    SCHOOL_DISTRICT_NAME TEXT(100) COLLATE NOCASE,
    SCHOOL_NAME TEXT(100) COLLATE NOCASE,
    SELPA_NAME TEXT(100) COLLATE NOCASE,
    STAT_TYPE TEXT(10) COLLATE NOCASE,
    DISTRICT_TYPE TEXT(20) COLLATE NOCASE,
    SCHL_TYPE TEXT(30) COLLATE NOCASE,
    LOWEST_GRADE SHORT,
    HIGHEST_GRADE SHORT,
    SMALL_DISTRICT SHORT,
    CHARTER_ID TEXT(1) COLLATE NOCASE,
    CHARTER_NO LONG,
    CHARTER_TYPE SHORT,
    CharterFundingType TEXT(1) COLLATE NOCASE,
    CS_BA_CHARTER_FILL_BY_DIST SHORT,
    DeniedLEA LONG,
    SBEApproved SHORT,
    AllCharterDistrict SHORT,
    IS_BASIC_AID SHORT,
    IS_BASIC_AID_CHOICE SHORT,
    EXCEPTION_COURTORDER SHORT,
    EXCEPTION_ATT_SUPP SHORT,
    EXCEPTION_ATT_SUPP_LIST SHORT,
    EXCEPTION_SD_2501 SHORT,
    EXCEPTION_SD_SCH_2501 SHORT,
    ExceptionAttCoe SHORT,
    AdultEdCOEParticipation SHORT,
    ApprenticeProgram SHORT,
    AllocationProgram SHORT,
    MigrantPopulation SHORT,
    HighRiskYouth SHORT,
    InfantProgram SHORT,
    selpaTax SHORT,
    selpaada SHORT,
    SELPA_AU_REGION TEXT(20) COLLATE NOCASE,
    SELPA_DistrictRegion TEXT(20) COLLATE NOCASE,
    AU_COUNTY LONG,
    ROCP LONG,
    ROP LONG,
    ROCP_TYPE SHORT,
    ROCP_SMALL SHORT,
    SELECTED TEXT(3) COLLATE NOCASE,
    PY_LEA_CORRECTED TEXT(3) COLLATE NOCASE,
    -- A necessary small elementary school whose allowance is taken from the high school table.
    CalculateAsHighSchoolList SHORT,
    -- Beginning teacher salary flags of a district or county office: part one, and part two under
    -- option one or two.
    bts SHORT,
    btsOp1 SHORT,
    btsOp2 SHORT,
    -- A SELPA that is a necessary small SELPA (-1).
    NSSELPA SHORT,
    PRIMARY KEY (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE)
);

-- Catalogue of entry forms ('Y' in a kind column) and batch worksheets ('S' or 'RS').
-- FORM_NAME is the name of the form's table. One FY_<year> column per fiscal year served.
CREATE TABLE OSB_VEMO_FORMS (
    FORM_NO LONG NOT NULL PRIMARY KEY,
    FORM_NAME TEXT(64) COLLATE NOCASE,
    FORM_DISPLAY_NAME TEXT(100) COLLATE NOCASE,
    FORM_TITLE1 TEXT(255) COLLATE NOCASE,
    CATEGORY TEXT(2) COLLATE NOCASE,
    COE TEXT(2) COLLATE NOCASE,
    SCHD TEXT(2) COLLATE NOCASE,
    CHARTER TEXT(2) COLLATE NOCASE,
    SELPA TEXT(2) COLLATE NOCASE,
    REPORTING_PERIOD TEXT(50) COLLATE NOCASE,
    FY_2004 TEXT(1) COLLATE NOCASE,
    SELECTED TEXT(3) COLLATE NOCASE,
    OrderNo LONG,
    program_type SHORT
);

-- Printed layout of the entry forms, one row per cell; PAGE_NO is the form number.
CREATE TABLE TABLE_INFO (
    PAGE_NO LONG,
    LINE_NO LONG,
    LINE_ORDER LONG,
    COLUMN_NO TEXT(2) COLLATE NOCASE,
    LINE_NAME TEXT(100) COLLATE NOCASE,
    FIELD_NAME TEXT(64) COLLATE NOCASE,
    TABLE_NAME TEXT(64) COLLATE NOCASE,
    CT_FIELDS TEXT(255) COLLATE NOCASE
);

CREATE TABLE ComponentType (
    ComponentTypeID LONG NOT NULL PRIMARY KEY,
    ComponentTypeName TEXT(50) COLLATE NOCASE
);

-- Which component libraries serve a fiscal year and period.
CREATE TABLE ComponentConfiguration (
    ComponentTypeID LONG,
    ComponentName TEXT(100) COLLATE NOCASE,
    Fiscal_Year LONG,
    Period_ID LONG
);

-- The contacts who can log on (no passwords).
CREATE TABLE CONTACTS (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    CONTACT TEXT(50) COLLATE NOCASE,
    USER_GROUP SHORT,
    COUNTY_ID LONG,
    SCHOOL_DISTRICT_ID LONG,
    SCHOOL_ID LONG,
    PHONE TEXT(30) COLLATE NOCASE,
    FAX TEXT(30) COLLATE NOCASE,
    EMAIL TEXT(100) COLLATE NOCASE,
    FISCAL_YEAR LONG
);

-- Reasons for a prior-year correction. Row 0 ("no reason") must exist: the entry-screen list
-- joins every status row with it.
CREATE TABLE PY_CORRECTION_REASON (
    PY_REASON_CODE SHORT NOT NULL PRIMARY KEY,
    PY_REASON_DESC TEXT(100) COLLATE NOCASE
);

-- Counties a county office disburses taxes to (periods 1 and 2).
CREATE TABLE taxcoe (
    county_id LONG NOT NULL,
    loc_county_id LONG NOT NULL,
    county_name TEXT(50) COLLATE NOCASE,
    PRIMARY KEY (county_id, loc_county_id)
);

-- Counties a county office receives taxes from (annual period).
CREATE TABLE taxcoe1 (
    county_id LONG NOT NULL,
    loc_county_id LONG NOT NULL,
    county_name TEXT(50) COLLATE NOCASE,
    PRIMARY KEY (county_id, loc_county_id)
);
