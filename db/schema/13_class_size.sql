-- Worksheets of a school district that the batch run prepares and the calculation library fills:
-- the grades four to eight, kindergarten and grades one to three class size penalties, the
-- community day school funding and the county office funds transfer. One row per district and
-- period; the columns stand in the order of the worksheet's lines. CERT_KEY is stamped over the
-- other columns when a row is saved.

CREATE TABLE G48CLSPENALTY (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    School_Name TEXT(100) COLLATE NOCASE,
    PupEnroll DOUBLE,
    PupEnroll1964 DOUBLE,
    AvgExcessEnroll DOUBLE,
    TotExcesEnroll DOUBLE,
    StwideAvgG48Penalty DOUBLE,
    ClassHandleExcess DOUBLE,
    FullClassHandleExcess DOUBLE,
    ADAFactor DOUBLE,
    FullClassHandleExcesstimesADAFactor DOUBLE,
    StateDistrictRatio DOUBLE,
    StateDistrictRatiotimes DOUBLE,
    BaseRevLt DOUBLE,
    Penalty DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- Kindergarten class size average penalty.
CREATE TABLE GKCLSPENALTYO31 (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    School_Name TEXT(100) COLLATE NOCASE,
    AvgClassEnroll DOUBLE,
    EnrollmentSize31 DOUBLE,
    A1minusA2 DOUBLE,
    NoKClassHExEnroll DOUBLE,
    A3timesA4 DOUBLE,
    ADAFactor DOUBLE,
    A5timesA6 DOUBLE,
    BaseRevLt DOUBLE,
    Penalty DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- Kindergarten class size penalty.
CREATE TABLE GKPENALTY (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    School_Name TEXT(100) COLLATE NOCASE,
    EnrollmentSize33 DOUBLE,
    ADAFactor DOUBLE,
    A1timesA2 DOUBLE,
    BaseRevLt DOUBLE,
    Penalty DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- Grades one to three class size penalty.
CREATE TABLE G13PENALTY (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    School_Name TEXT(100) COLLATE NOCASE,
    EnrollmentSize30 DOUBLE,
    ADAFactor DOUBLE,
    A1timesA2 DOUBLE,
    StateDistRatio DOUBLE,
    A3timesA4 DOUBLE,
    BaseRevLt DOUBLE,
    Penalty DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- School district community day school funding.
CREATE TABLE CDSSD (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    School_Name TEXT(100) COLLATE NOCASE,
    ADAQual5thHour DOUBLE,
    ADAQual6thHour DOUBLE,
    ADA5thHour DOUBLE,
    ADA6thHour DOUBLE,
    Hr7thHr DOUBLE,
    Hr8thHr DOUBLE,
    CoSchlAnnFund DOUBLE,
    AppWaiverAmt DOUBLE,
    SumDayOp DOUBLE,
    BaseRevLtADA DOUBLE,
    ADATotalr5th6thHour DOUBLE,
    FundingRate1 DOUBLE,
    ADATotalCDS DOUBLE,
    PYADA DOUBLE,
    CommDaySchCapFactor DOUBLE,
    PercentIncrease DOUBLE,
    CommDaySchCap DOUBLE,
    FundingRate2 DOUBLE,
    CommCapFundRate DOUBLE,
    Total5th6thHour DOUBLE,
    ADAFundingRate DOUBLE,
    DiffAmt DOUBLE,
    DistUnUsedADA DOUBLE,
    DayOpFactor DOUBLE,
    WaiveEnDayOp DOUBLE,
    WaiFund DOUBLE,
    RevLtCommDayADA DOUBLE,
    AeSdDeficitFactor1 DOUBLE,
    CDSRevLtafterCOLADeficitFactor DOUBLE,
    AeSdDeficitFactor2 DOUBLE,
    TotDeficitedCDSRevLt DOUBLE,
    CommDayWaiver DOUBLE,
    Tot78ADA DOUBLE,
    IncentiveRate DOUBLE,
    AftSchlSupAtt DOUBLE,
    ExcessADAoverCap DOUBLE,
    MaxAddlnCapFund DOUBLE,
    AddlnCapADAFunding DOUBLE,
    Commdayadlnfund DOUBLE,
    MandExpFundDeficit DOUBLE,
    CommDayFundDeficit DOUBLE,
    StateProrationFactor DOUBLE,
    BAdj DOUBLE,
    TotCommDayAdlFund DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- County office funds transfer.
CREATE TABLE FUNDSTR (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    School_Name TEXT(100) COLLATE NOCASE,
    RevLtPerADA DOUBLE,
    BaseRevLt DOUBLE,
    SdcAdaP2 DOUBLE,
    SdcAdaAn DOUBLE,
    NpsAda DOUBLE,
    NpsAdaExY DOUBLE,
    NpsLciAda DOUBLE,
    NpsLciAdaExYr DOUBLE,
    SdcAdaTotal DOUBLE,
    TotSpEdTrans DOUBLE,
    NpsAdaTotal DOUBLE,
    TotNpsLciTrans1 DOUBLE,
    NpsLciAdaTotal DOUBLE,
    TotNpsLciTrans2 DOUBLE,
    CommSchlAda DOUBLE,
    TotCommSchlTrans DOUBLE,
    TotCoeTrans DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);
