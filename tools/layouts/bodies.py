"""The generated report layouts by name. Each entry of REPORTS makes one layout from the `entry`
frame function of tools/gen-layouts; the bodies are those of the entry-screen reports and the
blank forms (entries.py) and of the summaries (summaries.py)."""

from entries import (COE_CCSE_CAPTIONS, COE_CHCCSE_CAPTIONS, att_coe_bg_ada, att_cs_bg_coe,
                     att_cs_rl_fixed, att_sd_residence, block_grant_hours, block_grant_resident,
                     class_size_penalty, class_size_penalty_blank, coe_residence, cs_ba,
                     cs_ba_blank, eds_cs, gate, high_risk_youth, infant_allocation,
                     infant_justification, infant_transfer, rocp_school_blank, scics_track,
                     se_sdcoe_rocph, small_school_grid)
from summaries import (ATT_SD_SUMMARY_LINES, ATT_SD_SUMMARY_NAMES, BLOCK_GRANT_SUMMARY_LINES,
                       COE_CCSE_LINES, COE_CHCCSE_LINES, CS_RL_SUMMARY_LINES, charter_summaries,
                       community_summary, cs_ba_charter_summary, cs_ba_county_summary,
                       cs_ba_district_summary, district_summary, rocp_summary, small_school_summary,
                       tax_misc_summary)

REPORTS = {
    "rptCS_BA": cs_ba,
    "rptGATE": gate,
    "rptHighRiskYouth": high_risk_youth,
    "rptSciCsTrack": scics_track,
    "rptBRL_SD_NSES_ADASUMMARY_11": small_school_summary(
        "rptBRL_SD_NSES_ADASUMMARY_11", "Report of Necessary Small Elementary School", "ELEM_ADA_GRADEK8",
        [("District ID", "school_district_id", 0, 900, "left", ""),
         ("District Name", "school_district_name", 1000, 2600, "left", ""),
         ("School ID", "school_id", 3700, 1000, "left", "0000000"),
         ("School Name", "school_name", 4800, 2700, "left", ""),
         ("Number of Full-time Teachers", "numberofteacher", 7600, 1400, "right", "#,##0.00"),
         ("ADA K-8", "ELEM_ADA_GRADEK8", 9100, 1600, "right", "#,##0.00")], True),
    "rptBRL_SD_NSHS_ADASUMMARY_11": small_school_summary(
        "rptBRL_SD_NSHS_ADASUMMARY_11", "Report of Necessary Small High School", "HIGH_ADA_GRADE9TO12",
        [("District ID", "school_district_id", 0, 900, "left", ""),
         ("School ID", "school_id", 1000, 1000, "left", "0000000"),
         ("School Name", "school_name", 2100, 4200, "left", ""),
         ("Number of FTE Certificated Employees", "numberofteacher", 6400, 2000, "right",
          "#,##0.00"),
         ("ADA 9-12", "HIGH_ADA_GRADE9TO12", 8600, 2100, "right", "#,##0.00")], True),
    "rptBRL_SD_NSCHS_ADASUMMARY_11": small_school_summary(
        "rptBRL_SD_NSCHS_ADASUMMARY_11",
        "Report of New Necessary Small Continuation High School", "HIGH_ADA",
        [("School ID", "school_id", 0, 1000, "left", "0000000"),
         ("School Name", "school_name", 1100, 4000, "left", ""),
         ("Date Approved", "DaterApproved", 5200, 1500, "left", "mm/dd/yyyy"),
         ("Number of FTE Certificated Employees", "numberofteacher", 6800, 2000, "right",
          "#,##0.00"),
         ("ADA", "HIGH_ADA", 8900, 1800, "right", "#,##0.00")], False),
    "rptBRL_SD_NSES_ADA": small_school_grid("rptBRL_SD_NSES_ADA"),
    "rptBRL_SD_NSHS_ADA": small_school_grid("rptBRL_SD_NSHS_ADA"),
    "rptBRL_SD_NSCHS_ADA": small_school_grid("rptBRL_SD_NSCHS_ADA"),
    "rptBRL_SD_CSP_NEW": class_size_penalty,
    "rptCS_BA_Blank": cs_ba_blank,
    "rptJ7_1TO3_BLANK": class_size_penalty_blank,
    "rptRocpSchoolBlank": rocp_school_blank,
    "rptEDS_CS": eds_cs,
    "rptInfantFundingTransfer": infant_transfer,
    "rptInfantFundingJustification": infant_justification,
    "rptInfantFundingAllocation": infant_allocation,
    "rptCSBACOUNTYSUMMARY_11": cs_ba_county_summary,
    "rptCS_BASUMMARY_11": cs_ba_district_summary,
    "rptCS_BACHARTERSUMMARY_11": cs_ba_charter_summary,
    "rptROCPSUMMARY": rocp_summary,
    "rptATTCOECCSESUMMARY_11": community_summary("rptATTCOECCSESUMMARY_11", COE_CCSE_LINES,
                                                 "Section 1 Page %p of %P"),
    "rptATTCOECHCCSESUMMARY_11": community_summary("rptATTCOECHCCSESUMMARY_11",
                                                   COE_CHCCSE_LINES[0], "Section 1 Page %p of %P"),
    "rptATTCOECHCCSESUMMARY_22": community_summary("rptATTCOECHCCSESUMMARY_22",
                                                   COE_CHCCSE_LINES[1], "Section 2 Page %p of %P"),
}
# The county office charter block grant report and its allocation report.
REPORTS["rptAttCsBgCoe"] = att_cs_bg_coe
REPORTS["rptAttCoeBgADA"] = att_coe_bg_ada
# The charter revenue-limit report.
REPORTS["rptATT_CS_RL"] = att_cs_rl_fixed
for _n, (_name, _lines) in enumerate(zip(ATT_SD_SUMMARY_NAMES, ATT_SD_SUMMARY_LINES)):
    REPORTS[_name] = district_summary(_name, _lines, "Section %d Page %%p of %%P" % (_n + 1))
# The basic aid choice and supplemental summaries: the district attendance lines of their form,
# under each district of residence.
for _stem in ["rptATT_SD_BS", "rptATT_SD_SUPP"]:
    for _n, (_suffix, _lines) in enumerate(zip(["11", "22", "33"], [
            ATT_SD_SUMMARY_LINES[0],
            [("A-11", "SP_EDU_NONPUB_56366"), ("A-12", "SP_EDU_NONPUB_56836"),
             ("A-13", "SP_EDU_COMM"), ("A-14", "EXT_YEAR_SP_EDU_DAY_CLASS"),
             ("A-15", "ExtSpEdSNF56836"), ("A-16", "EXT_YEAR_NONPUB_56366"),
             ("A-17", "EXT_YEAR_NONPUB_56836"), ("B-1", "REG_OCCU_ADA"),
             ("B-2", "ADULT_EDU_CONCURR"), ("B-3", "ADULT_EDU_NOT_CONCURR")],
            [("B-4", "ADULT_STU_18TH_FULL_STUDY"), ("B-5", "ADULT_EDU_CORRECTIONAL"),
             ("B-6", "ADA_TOT"), ("B-7", "GRADE1TO12_CUM_ADA")]])):
        _name = "%sSUMMARY_%s" % (_stem, _suffix)
        REPORTS[_name] = district_summary(_name, _lines, "Section %d Page %%p of %%P" % (_n + 1),
                                          residence=True)
REPORTS.update(charter_summaries("rptATT_CS_RL", CS_RL_SUMMARY_LINES, [
    (0, 10, "11"), (10, 20, "22"), (20, 30, "33"), (30, 40, "44"), (40, 50, "66"), (50, 58, "77")],
    counts=("A-25", "A-50", "77")))
REPORTS.update(charter_summaries("rptATT_CS_BG_U", BLOCK_GRANT_SUMMARY_LINES, [
    (0, 8, "11"), (8, 16, "22"), (16, 21, "33"), (21, 28, "44"), (28, 36, "55"), (36, 43, "66"),
    (43, 51, "77"), (51, 59, "88"), (59, 66, "99")]))
REPORTS["rptTAXMISCSUMMARY"] = tax_misc_summary

for _name, _make in [
        ("rptATT_SD_BS", att_sd_residence("rptATT_SD_BS", "Basic Aid District Attendance", False)),
        ("rptATT_SD_SUPP", att_sd_residence("rptATT_SD_SUPP", "Supplemental District Attendance",
                                            True)),
        ("rptATT_CS_BG_U_11", block_grant_resident("rptATT_CS_BG_U_11",
                                                   "Charter School Block Grant - Resident", False)),
        ("rptATT_CS_BG_U_22", block_grant_resident("rptATT_CS_BG_U_22",
                                                   "Charter School Block Grant - Non Resident",
                                                   True)),
        ("rptATT_CS_BG_U_33", block_grant_hours),
        ("rptSE_SDCOE_ROCPH", se_sdcoe_rocph),
        ("rptAttCoeBgADA", att_coe_bg_ada),
        ("rptAttCoeCcSe", coe_residence("rptAttCoeCcSe",
                                        "County Community School and Special Education ADA",
                                        COE_CCSE_LINES, COE_CCSE_CAPTIONS, "ResCountyName",
                                        "ResSchoolDistName")),
        ("rptAttCoeCHCcSe", coe_residence(
            "rptAttCoeCHCcSe",
            "County-Operated Charter Community School and Special Education ADA",
            COE_CHCCSE_LINES[0] + COE_CHCCSE_LINES[1], COE_CHCCSE_CAPTIONS, "ResCountyName",
            "ResSchoolDistName"))]:
    REPORTS[_name] = _make

# Reports whose entry tables do not hold every column they print yet. A layout that binds a
# missing column fails its print, so these are written only on request (tools/gen-layouts
# --pending), once the tables are complete; the layout lint test then holds them against the
# schema.
PENDING = {}
