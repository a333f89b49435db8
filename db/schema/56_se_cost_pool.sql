-- The extraordinary cost pool claims of a SELPA (form 100): any number of claims per LEA and
-- period, one per student placement, so the table has no key of its own.
CREATE TABLE SeCostPool (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    Name TEXT(100) COLLATE NOCASE,
    Address TEXT(100) COLLATE NOCASE,
    City TEXT(50) COLLATE NOCASE,
    State TEXT(20) COLLATE NOCASE,
    Zip TEXT(10) COLLATE NOCASE,
    LicenseNumber TEXT(20) COLLATE NOCASE,
    StudentBirthDate DATETIME,
    StudentPlacementDate DATETIME,
    VELDRISStudentID TEXT(20) COLLATE NOCASE,
    TotalNonPubSinglePlace DOUBLE,
    ThreSmallSELPA DOUBLE,
    UserAdded SHORT,
    SelpaLocation LONG,
    CERT_KEY LONG
);
