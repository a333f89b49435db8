-- The district revenue limit data that arrives by import (no entry window), one row per district
-- and period, SCHOOL_ID 0. Only the columns the worksheets read are here so far: the approved
-- community day school waiver and the sum of its days of operation.
CREATE TABLE DISTRICTLIMITK12 (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    ApprovedWaiverAmount DOUBLE,
    SumOfDaysOfOperation DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)
);
