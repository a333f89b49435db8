-- The county office worksheets (one row per county office, fiscal year and period; the batch run
-- inserts the key and School_Name and saves what the calculation writes) and the county office's
-- input tables that they read.

CREATE TABLE CTYPERSSFTY (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    School_Name TEXT(100) COLLATE NOCASE,
    PersTotSal DOUBLE,
    PersFedFund DOUBLE,
    PersChildNut DOUBLE,
    PersTotSalExcl DOUBLE,
    PersExclusion DOUBLE,
    PersTotAdj DOUBLE,
    PersRate DOUBLE,
    PersCurrentRate DOUBLE,
    PersChange DOUBLE,
    PersAdj DOUBLE,
    RestorationFactor DOUBLE,
    EstimatedRestoration DOUBLE,
    PersTotPersAdj DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- Form O of the county office (imported): salaries for the PERS adjustment, the community day
-- school waiver.
CREATE TABLE CountyRevenueLimitFormO (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    TotalSalary DOUBLE,
    PositionsSupportedFederalFund DOUBLE,
    PositionsSupportedFundReceived DOUBLE,
    PositionsSupportedExtentOfEmployer DOUBLE,
    ApprovedWaiverAmount DOUBLE,
    DaysofOperation DOUBLE,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- Beginning teacher salary increase of the county office.
CREATE TABLE CTYBTS (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    School_Name TEXT(100) COLLATE NOCASE,
    InflIncrease DOUBLE,
    FundRateADA DOUBLE,
    IncFund DOUBLE,
    ADAP21 DOUBLE,
    TotCtyIncFund DOUBLE,
    RocpP2ADA DOUBLE,
    TotRocpIncFund DOUBLE,
    TotBts1 DOUBLE,
    OptionOneRate DOUBLE,
    PYTotBts2 DOUBLE,
    IncFund2 DOUBLE,
    COLA DOUBLE,
    ADAP22 DOUBLE,
    TotCtyIncFund2 DOUBLE,
    RocpP2ADA2 DOUBLE,
    TotRocpIncFund2 DOUBLE,
    TotBts2 DOUBLE,
    TotBTS DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- The county office's attendance report (imported): the county-program ADA.
CREATE TABLE ATTCOE (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    CountySchoolTuitionFundElementary DOUBLE,
    JuvenileHallsHomesCampsElementary DOUBLE,
    CountyGroupHomeInstitutionPupilsElementary DOUBLE,
    CommunitySchoolsPupilsElementary1 DOUBLE,
    CommunitySchoolsPupilsElementary2 DOUBLE,
    CommunitySchoolsPupilsElementary3 DOUBLE,
    OpportunitySchoolsElementary DOUBLE,
    SpecializedSchoolsElementary DOUBLE,
    TechAGNationalResourceElementary DOUBLE,
    AllOtherPupilsElementary DOUBLE,
    MandatoryExpelledPupilsElementary DOUBLE,
    CountySchoolTuitionFundHigh DOUBLE,
    JuvenileHallsHomesCampsHigh DOUBLE,
    CountyGroupHomeInstitutionPupilsHigh DOUBLE,
    CommunitySchoolsPupilsHigh1 DOUBLE,
    CommunitySchoolsPupilsHigh2 DOUBLE,
    CommunitySchoolsPupilsHigh3 DOUBLE,
    OpportunitySchoolsHigh DOUBLE,
    SpecializedSchoolsHigh DOUBLE,
    TechAGNationalResourceHigh DOUBLE,
    AllOtherPupilsHigh DOUBLE,
    MandatoryExpelledPupilsHigh DOUBLE,
    ROCPElementary DOUBLE,
    ROCPHigh DOUBLE,
    AdultsHigh DOUBLE,
    Th5hourADAElementary1 DOUBLE,
    Th5hourADAHigh1 DOUBLE,
    Th6hourADAElementary1 DOUBLE,
    Th6hourADAHigh1 DOUBLE,
    Th7hourADAElementary DOUBLE,
    Th7hourADAHigh DOUBLE,
    Th8hourADAElementary DOUBLE,
    Th8hourADAHigh DOUBLE,
    Th5hourADAElementary2 DOUBLE,
    Th5hourADAHigh2 DOUBLE,
    Th6hourADAElementary2 DOUBLE,
    Th6hourADAHigh2 DOUBLE,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- County community school and special-education ADA of the county office, by district of
-- residence.
CREATE TABLE ATTCOECCSE (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    RES_COUNTY_ID LONG NOT NULL,
    RES_SCHOOL_DISTRICT_ID LONG NOT NULL,
    TotalADAElementary DOUBLE,
    TotalADAHigh DOUBLE,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID,
                 RES_SCHOOL_DISTRICT_ID)
);

-- Community day school funding of the county office.
CREATE TABLE CTYCDS (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    School_Name TEXT(100) COLLATE NOCASE,
    ManExpCDS DOUBLE,
    AllOthCDS DOUBLE,
    MandExp5thHr DOUBLE,
    MandExp6thHr DOUBLE,
    NumPup7thHr DOUBLE,
    NumPup8thHr DOUBLE,
    TotCDSADA DOUBLE,
    JuvStateAvg DOUBLE,
    TotCDSRevLtFund DOUBLE,
    DayOfOp DOUBLE,
    AppWai DOUBLE,
    SumofDayofOp DOUBLE,
    WaiFundDayOfOp DOUBLE,
    WaiFund DOUBLE,
    RevLtFund DOUBLE,
    CDSRevLtFund DOUBLE,
    TotElemHighUnif DOUBLE,
    CDSADAGenDist DOUBLE,
    CtyADAFundCap DOUBLE,
    AddFudnRate DOUBLE,
    MaxAddlnFund DOUBLE,
    TotMandExpADA DOUBLE,
    CommDaySchlFact DOUBLE,
    MultTotMandExpADA DOUBLE,
    AllADA5thHr DOUBLE,
    AllADA6thHr DOUBLE,
    TotAllOtADA DOUBLE,
    CommDaySchlAddlnFund DOUBLE,
    MultTotAllOthADAByFact DOUBLE,
    AddlnFund DOUBLE,
    TotAddlnFund5th6th DOUBLE,
    Tot6thHrInstDay DOUBLE,
    AftFull6thHrFundFact DOUBLE,
    TotAftFull6thHourInstDay DOUBLE,
    CDSAddlnFund DOUBLE,
    MandNotDeficit DOUBLE,
    CDSSubToDeficit DOUBLE,
    StateProrationFactor DOUBLE,
    AdjCDSFunding DOUBLE,
    TotCommDaySchlAddln DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- The adjusted ADA of the charter schools in county programs by adjustment line (SNO 1 to 44,
-- keys "A-1" to "A-44"),
-- as delivered in the database; nothing in the program writes it.
CREATE TABLE SCICSADA (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    SNO LONG NOT NULL,
    ADAADJUSTMENTKEY TEXT(10) COLLATE NOCASE NOT NULL,
    TOTALADJUSTADA DOUBLE,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, SNO,
                 ADAADJUSTMENTKEY)
);

-- Charter schools in county programs: the pupil hours after a full day.
CREATE TABLE SCICS (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    Th7hourADAElementary DOUBLE,
    Th7hourADAHigh DOUBLE,
    Th8hourADAElementary DOUBLE,
    Th8hourADAHigh DOUBLE,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- Local revenue of the county office: property tax, ERAF and the special-education share.
CREATE TABLE CTYLOCREV (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    School_Name TEXT(100) COLLATE NOCASE,
    CtySecTax DOUBLE,
    CtyUnsecTax DOUBLE,
    CtyHOX DOUBLE,
    CtyOther DOUBLE,
    CtyDistTimber DOUBLE,
    CtyDistPY DOUBLE,
    CtyReleasePYImp DOUBLE,
    CtyPYMon DOUBLE,
    CtySuppIncAss DOUBLE,
    Eraf DOUBLE,
    MiscFunds DOUBLE,
    TotPropTax DOUBLE,
    AdjRevLt DOUBLE,
    SpEdRatio DOUBLE,
    ProFactor DOUBLE,
    ErafAllowFac DOUBLE,
    TotErafRevLt DOUBLE,
    TotAllowERAF DOUBLE,
    TotSpEdPropTax DOUBLE,
    TotPropOtherSpEd DOUBLE,
    TotCtyLocRev DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);

-- The county office revenue worksheet (revenue limit, state aid, transfers by residence).
CREATE TABLE CTYREVLMT (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    School_Name TEXT(100) COLLATE NOCASE,
    MinTeachSal DOUBLE,
    EstAnnADA DOUBLE,
    IncFundTot DOUBLE,
    AdjrevLt DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);
