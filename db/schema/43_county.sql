-- The county office revenue limit form O: one row per county office and period. Arrives by
-- import.
CREATE TABLE CountyRevenueLimitFormO (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    TRESKCOE DOUBLE,
    LATRESKCOE DOUBLE,
    AdaAdultEdOrvWorksApproved DOUBLE,
    AppPgmCapHrs DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);
