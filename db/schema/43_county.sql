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

-- Form O of the county office (imported): salaries for the PERS adjustment.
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
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);
