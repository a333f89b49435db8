-- The extraordinary cost pool claims of a SELPA (form 100): one claim per student placed in a
-- nonpublic school, so a student id is used once per LEA and period. The school's name, address
-- and code come from the provider list or are typed (UserAdded -1); SelpaLocation is the county of
-- the LEA's administrative unit. The dates are the entry box's text, "mm/dd/yyyy".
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
    StudentBirthDate TEXT(10) COLLATE NOCASE,
    StudentPlacementDate TEXT(10) COLLATE NOCASE,
    VELDRISStudentID TEXT(12) COLLATE NOCASE,
    TotalNonPubSinglePlace DOUBLE,
    ThreSmallSELPA DOUBLE,
    UserAdded SHORT,
    SelpaLocation LONG,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, VELDRISStudentID)
);

-- The placements of pupils of licensed children's institutions (LCI) with a nonpublic school
-- (NpsNpaTypeID 0) or agency (1), form 101: the provider's name and code and the LCI from the
-- provider lists or typed (UserAddedNpsNpa, UserAddedLci -1), and four figures. A placement is
-- found by the LEA and period, the SELPA location, the provider type and code and the LCI's
-- license number.
CREATE TABLE SeNpsLci (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    NpsNpaTypeID SHORT,
    UserAddedNpsNpa SHORT,
    Name TEXT(100) COLLATE NOCASE,
    Code TEXT(20) COLLATE NOCASE,
    LCIName TEXT(100) COLLATE NOCASE,
    LCIAddress TEXT(100) COLLATE NOCASE,
    LCICity TEXT(50) COLLATE NOCASE,
    LCIState TEXT(20) COLLATE NOCASE,
    LCIZip TEXT(10) COLLATE NOCASE,
    LCILicenseNumber TEXT(20) COLLATE NOCASE,
    UserAddedLci SHORT,
    SelpaLocation LONG,
    ADA DOUBLE,
    TuitionCosts DOUBLE,
    RelatedCosts DOUBLE,
    PupilCount DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, SelpaLocation,
                 NpsNpaTypeID, Code, LCILicenseNumber)
);
