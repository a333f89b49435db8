-- Local property tax (form 29) and miscellaneous tax revenue (form 30) of a county, by tax type
-- and district of residence; both reach the database only by import. TaxType 0 marks the
-- county's own rows, 1 the rows of a district. Total is the row total of the imported amounts
-- (the calculations TAX and TAXMISC).

CREATE TABLE TAX (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    TaxType SHORT NOT NULL,
    RES_COUNTY_ID LONG NOT NULL,
    RES_SCHOOL_DISTRICT_ID LONG NOT NULL,
    Secured DOUBLE,
    Unsecured DOUBLE,
    HOX DOUBLE,
    Subventions DOUBLE,
    DistributionTimberYieldTax DOUBLE,
    DistributionPriorYearTax DOUBLE,
    ReleasePriorYearTaxImpound DOUBLE,
    SupplementalTax DOUBLE,
    EducationalRevenueAugmentationFund DOUBLE,
    PriorYearRestrictedMonie DOUBLE,
    Total DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, TaxType,
                 RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID)
);

-- The miscellaneous rows name their district of residence and its type (as the directory gives
-- DISTRICT_TYPE, e.g. ELEMENTARY, UNIFIED): the summary groups by the type and sorts by the name.
CREATE TABLE TAXMISC (
    FISCAL_YEAR LONG NOT NULL,
    PERIOD_ID LONG NOT NULL,
    COUNTY_ID LONG NOT NULL,
    SCHOOL_DISTRICT_ID LONG NOT NULL,
    SCHOOL_ID LONG NOT NULL,
    RES_COUNTY_ID LONG NOT NULL,
    RES_SCHOOL_DISTRICT_ID LONG NOT NULL,
    RESSCHOOLDISTNAME TEXT(100) COLLATE NOCASE,
    ResDistrictType TEXT(20) COLLATE NOCASE,
    RoyaltiesBonuses DOUBLE,
    FederalStateCountyLieuofTaxe DOUBLE,
    Total DOUBLE,
    CERT_KEY LONG,
    PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID,
                 RES_SCHOOL_DISTRICT_ID)
);
