"""The bodies of the summary reports, which print the rows of many LEAs grouped over a shaped
recordset. bodies.py lists them under their report names."""

from entries import CS_BA_LEFT, CS_BA_STEP
from frame import (BOLD, LANDSCAPE, PORTRAIT, empty, label, report, rule, standard_footer,
                   standard_header, textbox)

# ---- Summaries: grouped over a shaped recordset whose child command is "Command1"

def summary_columns(t):
    """The elementary and high school columns of a line whose total column is `t`."""
    if t.endswith("SNF56836"):
        return t + "Elem", t + "High"
    return "ELEM_" + t, "HIGH_" + t


SUMMARY_LEFT = 1500
SUMMARY_STEP = 1280


def summary_header(lines):
    w = LANDSCAPE
    below = []
    for i, (number, _) in enumerate(lines):
        below.append(label("lblColumn%d" % (i + 1), number, SUMMARY_LEFT + i * SUMMARY_STEP, 40,
                           SUMMARY_STEP - 80, alignment="right", font=BOLD))
    below.append(rule("shpHeader3", 320, w))
    header = standard_header(w, below=below, below_height=400)
    for c in header["controls"]:
        if c["name"] == "lblCDSCode":
            c["name"] = "Label1"
    return header


def summary_footer(caption):
    w = LANDSCAPE
    third = w // 3
    return {"name": "Sec45", "kind": "PageFooter", "height": 860, "controls": [
        rule("shpFooter", 0, w, 30),
        label("Label12", "Ostrelle", 0, 80, third),
        label("Label3", "E - Elementary   H - High  T - Total", w - 2 * third, 80, 2 * third,
              alignment="right"),
        label("Label13", "Quarvey", 0, 330, w, alignment="center"),
        label("lblVersion", "lblVersion", 0, 580, third),
        label("Label10", caption, third, 580, third, alignment="center"),
        label("Label11", "%d  %T", w - third, 580, third, alignment="right")]}


def eht_rows(lines, member, function, top=0, prefix="txt"):
    """Three rows "E", "H" and "T", one cell per line: text boxes of the chapter's rows, or sums
    over them."""
    controls = []
    for r, tag in enumerate("EHT"):
        y = top + r * 250
        controls.append(label("lbl%s%s" % (prefix, tag), tag, 1100, y, 300, font=BOLD))
        for i, (_, t) in enumerate(lines):
            field = {"E": summary_columns(t)[0], "H": summary_columns(t)[1], "T": t}[tag]
            left = SUMMARY_LEFT + i * SUMMARY_STEP
            c = {"type": "function" if function else "textbox",
                 "name": ("fn" if function else "txt") + field, "dataField": field,
                 "dataMember": member, "dataFormat": "#,##0.00", "left": left, "top": y,
                 "width": SUMMARY_STEP - 80, "height": 230, "alignment": "right"}
            if function:
                c["function"] = "Sum"
                c["font"] = BOLD
            controls.append(c)
    return controls


def district_summary(name, lines, caption, residence=False):
    def make(entry):
        w = LANDSCAPE
        group = [textbox("Text17", "school_district_id", 0, 40, 900, fmt="", align="left",
                         font=BOLD),
                 textbox("Text18", "school_district_name", 1000, 40, 6000, fmt="", align="left",
                         font=BOLD)]
        detail = []
        top = 20
        if residence:
            group += [textbox("txtres_county_id", "res_county_id", 0, 300, 900, fmt="00",
                              align="left"),
                      textbox("txtres_county_name", "res_county_name", 1000, 300, 6000, fmt="",
                              align="left")]
            detail += [textbox("txtres_school_district_id", "res_school_district_id", 0, top, 900,
                               fmt="", align="left", dataMember="command1"),
                       textbox("txtres_school_district_name", "res_school_district_name", 1000,
                               top, 6000, fmt="", align="left", dataMember="command1")]
            top += 260
        detail += eht_rows(lines, "command1", False, top)
        totals = [rule("shpTotals", 20, w, 30),
                  label("lblGrandTotal", "Grand Total", 0, 100, 1000, font=BOLD)]
        totals += eht_rows(lines, "Command1", True, 100, prefix="Total")
        sections = [empty("Section2", "ReportHeader"), summary_header(lines),
                    {"name": "Section6", "kind": "GroupHeader", "height": 580 if residence else 320,
                     "controls": group},
                    {"name": "Section3", "kind": "Detail", "height": top + 800,
                     "dataMember": "command1", "controls": detail},
                    empty("Section7", "GroupFooter"),
                    summary_footer(caption),
                    {"name": "Sect65", "kind": "ReportFooter", "height": 900, "controls": totals}]
        return report(name, name, "landscape", sections, w)
    return make


ATT_SD_SUMMARY_LINES = [
    [("A-1", "REGSCHL_KINDER"), ("A-2", "REGSCHL_GRADE1TO3"), ("A-3", "REGSCHL_GRADE4TO6"),
     ("A-4", "REGSCHL_GRADE7TO8"), ("A-5", "REGSCHL_GRADE9TO12"), ("A-6", "REGSCHL_CONT"),
     ("A-7", "REGSCHL_OPP"), ("A-8", "REGSCHL_HOME"), ("A-9", "SP_EDU_SP_DAY_CLASS"),
     ("A-10", "SpEdSNF56836")],
    [("A-11", "SP_EDU_NONPUB_56366"), ("A-12", "SP_EDU_NONPUB_56836"), ("A-13", "COMM_DAYSCHL"),
     ("A-14", "EXT_YEAR_SP_EDU_DAY_CLASS"), ("A-15", "ExtSpEdSNF56836"),
     ("A-16", "EXT_YEAR_NONPUB_56366"), ("A-17", "EXT_YEAR_NONPUB_56836"),
     ("B-1", "REG_OCCU_ADA"), ("B-2", "ADULT_EDU_CONCURR"), ("B-3", "ADULT_EDU_NOT_CONCURR")],
    [("B-4", "ADULT_STU_18TH_FULL_STUDY"), ("B-5", "ADULT_EDU_CORRECTIONAL"), ("B-6", "ADA_TOT"),
     ("C-1", "SUMMERSCHL_GRADEK12_CORE"), ("C-2", "SUMMERSCHL_GRADE7TO12"),
     ("C-3", "SUMMERSCHL_RISK_7TO9"), ("C-4", "SUMMERSCHL_RISK_2TO6"),
     ("C-5", "SUMMERSCHL_PLOM_2TO6"), ("C-6", "SUMMERSCHL_INT_K4"),
     ("C-7", "SUMMERSCHL_GRADE7TO8_INT")],
    [("C-8", "SUMMERSCHL_HR_TOT"), ("D-1", "ADA_IND_STUDY"), ("D-2", "ADA_ORVWORK1"),
     ("D-3", "ADA_ORVWORK2"), ("D-4", "APPRENTICE_HR"), ("D-5", "CUM_ADA_TOT"),
     ("D-6", "COMM_MAND_5TH_HR_ADA"), ("D-7", "COMM_MAND_6TH_HR_ADA"),
     ("D-8", "COMM_ALL_OTHR_5TH_HR_ADA"), ("D-9", "COMM_ALL_OTHR_6TH_HR_ADA")],
    [("D-10", "COMM_AFTER_7TH_HR"), ("D-11", "COMM_AFTER_8TH_HR")],
]
ATT_SD_SUMMARY_NAMES = ["rptATT_SDSUMMARY_11", "rptATT_SDSUMMARY_22", "rptATT_SDSUMMARY_33",
                        "rptATT_SDSUMMARY_55", "rptATT_SDSUMMARY_66"]


# ---- Basic aid supplement charter summaries (landscape, A-1 to A-6 under the CS_BA columns)

CS_BA_SUMS = ["ADA_TOT", "classada", "SpEdRegADA", "ClassADASpEd", "ExtyrADA", "ClassADAExtYr"]


def cs_summary_header(heads):
    w = LANDSCAPE
    below = [label(name, "A-%d" % (i + 1), CS_BA_LEFT + i * CS_BA_STEP, 40, 1200,
                   alignment="center", font=BOLD) for i, name in enumerate(heads)]
    below.append(rule("shpHeader3", 320, w))
    header = standard_header(w, below=below, below_height=400, certkey_visible=False)
    for c in header["controls"]:
        if c["name"] == "lblCDSCode":
            c["name"] = "Label1"
    return header


def cs_summary_footer():
    w = LANDSCAPE
    third = w // 3
    return {"name": "Sec45", "kind": "PageFooter", "height": 620, "controls": [
        rule("shpFooter", 0, w, 30),
        label("Label12", "Ostrelle", 0, 80, third),
        label("Label13", "Quarvey", third, 80, third, alignment="center"),
        label("lblVersion", "lblVersion", 0, 330, third),
        label("Label10", "Page %p of %P", third, 330, third, alignment="center"),
        label("Label11", "%d  %T", w - third, 330, third, alignment="right")]}


def six(names, fields, member, function, top=20):
    out = []
    for i, (name, field) in enumerate(zip(names, fields)):
        c = {"type": "function" if function else "textbox", "name": name, "dataField": field,
             "dataFormat": "#,##0.00", "left": CS_BA_LEFT + i * CS_BA_STEP, "top": top,
             "width": 1200, "height": 230, "alignment": "right"}
        if member:
            c["dataMember"] = member
        if function:
            c["function"] = "Sum"
            c["font"] = BOLD
        out.append(c)
    return out


def section(name, kind, height, controls=(), member=None):
    s = {"name": name, "kind": kind, "height": height, "controls": list(controls)}
    if member:
        s["dataMember"] = member
    if not controls:
        del s["controls"]
    return s


def total(caption_name, caption, names, member):
    return ([rule("shp%sTop" % caption_name, 0, LANDSCAPE, 30),
             label(caption_name, caption, 520, 60, 6000, font=BOLD)] +
            six(names, CS_BA_SUMS, member, True, 60) +
            [rule("shp%sBottom" % caption_name, 330, LANDSCAPE, 30)])


def cs_ba_county_summary(entry):
    heads = ["Item14", "Label3", "Label4", "Label5", "Label6", "Label7"]
    sections = [
        empty("Section2", "ReportHeader"), cs_summary_header(heads),
        section("COE_Header", "GroupHeader", 280,
                [textbox("txtCOUNTY_ID", "COUNTY_ID", 0, 20, 600, fmt="00", align="left",
                         font=BOLD)]),
        section("District_Header", "GroupHeader", 280,
                [textbox("txtSCHOOL_DISTRICT_ID", "SCHOOL_DISTRICT_ID", 200, 20, 900, fmt="",
                         align="left", font=BOLD),
                 textbox("txtSCHOOL_DISTRICT_NAME", "SCHOOL_DISTRICT_NAME", 1200, 20, 5500,
                         fmt="", align="left", font=BOLD)], member="District"),
        section("ResCounty_Header", "GroupHeader", 260,
                [textbox("txtRES_COUNTY_ID", "RES_COUNTY_ID", 400, 20, 600, fmt="00",
                         align="left"),
                 textbox("txtRES_COUNTY_NAME", "RES_COUNTY_NAME", 1100, 20, 5500, fmt="",
                         align="left")], member="ResCounty"),
        section("ResDist_Grouping_Header", "GroupHeader", 260,
                [textbox("txtRES_SCHOOL_DISTRICT_ID", "RES_SCHOOL_DISTRICT_ID", 600, 20, 900,
                         fmt="", align="left"),
                 textbox("txtRES_SCHOOL_DISTRICT_NAME", "RES_SCHOOL_DISTRICT_NAME", 1600, 20,
                         5100, fmt="", align="left")] +
                six(["txtAggregate1", "Text1", "Text2", "Text3", "Text4", "Text5"],
                    ["Aggregate%d" % (k + 1) for k in range(6)], None, False),
                member="ResDist_Grouping"),
        section("ResDist_Detail", "Detail", 0, member="ResDist"),
        section("ResDist_Grouping_Footer", "GroupFooter", 0),
        section("ResCounty_Footer", "GroupFooter", 0),
        section("District_Footer", "GroupFooter", 400,
                total("Label2", "Total ADA and Classroom based ADA",
                      ["Function%d" % (k + 1) for k in range(6)], "ResDist")),
        section("COE_Footer", "GroupFooter", 0),
        cs_summary_footer(),
        empty("Section3", "ReportFooter"),
    ]
    return report("rptCSBACOUNTYSUMMARY_11", "Basic Aid Supplement Charter Summary", "landscape",
                  sections, LANDSCAPE)


def cs_ba_district_summary(entry):
    heads = ["Item14", "Label3", "Label5", "Label6", "Label7", "Label8"]
    sections = [
        empty("Section2", "ReportHeader"), cs_summary_header(heads),
        section("Section4", "GroupHeader", 280,
                [textbox("Text1", "COUNTY_ID", 0, 20, 600, fmt="00", align="left", font=BOLD),
                 textbox("txtCOUNTY_NAME", "COUNTY_NAME", 700, 20, 5500, fmt="", align="left",
                         font=BOLD)]),
        section("Section6", "GroupHeader", 280,
                [textbox("Text2", "SCHOOL_DISTRICT_ID", 200, 20, 900, fmt="", align="left",
                         font=BOLD),
                 textbox("txtSCHOOL_DISTRICT_NAME", "SCHOOL_DISTRICT_NAME", 1200, 20, 5500,
                         fmt="", align="left", font=BOLD)], member="District"),
        section("Section8", "GroupHeader", 260,
                [textbox("txtRES_COUNTY_ID", "RES_COUNTY_ID", 400, 20, 600, fmt="00",
                         align="left"),
                 textbox("txtRES_COUNTY_NAME", "RES_COUNTY_NAME", 1100, 20, 5500, fmt="",
                         align="left")], member="ResCounty"),
        section("Section10", "GroupHeader", 0, member="ResDistrict_Grouping"),
        section("Section3", "Detail", 260,
                six(["Text%d" % k for k in range(3, 9)], CS_BA_SUMS, "ResDistrict", False),
                member="ResDistrict"),
        section("Section11", "GroupFooter", 300,
                [textbox("txtRES_SCHOOL_DISTRICT_ID", "RES_SCHOOL_DISTRICT_ID", 600, 40, 900,
                         fmt="", align="left", dataMember="ResDistrict_Grouping"),
                 textbox("txtRES_SCHOOL_DISTRICT_NAME", "RES_SCHOOL_DISTRICT_NAME", 1600, 40,
                         5100, fmt="", align="left", dataMember="ResDistrict_Grouping")] +
                six(["Function4", "Function5", "Function9", "Function10", "Function11",
                     "Function12"], CS_BA_SUMS, "ResDistrict", True, 40)),
        section("Section9", "GroupFooter", 300,
                six(["Function1", "Function6", "Function13", "Function14", "Function15",
                     "Function16"], CS_BA_SUMS, "ResDistrict", True, 40)),
        section("Section7", "GroupFooter", 400,
                total("Label2", "Total ADA and Classroom based ADA",
                      ["Function2", "Function7", "Function17", "Function18", "Function19",
                       "Function20"], "ResDistrict")),
        section("Section5", "GroupFooter", 400,
                total("Label4", "Grand Total",
                      ["Function3", "Function8", "Function21", "Function22", "Function23",
                       "Function24"], "ResDistrict")),
        cs_summary_footer(),
        empty("Sect65", "ReportFooter"),
    ]
    return report("rptCS_BASUMMARY_11", "Basic Aid Supplement Charter Summary", "landscape",
                  sections, LANDSCAPE)


def cs_ba_charter_summary(entry):
    heads = ["Item14", "Label3", "Label4", "Label5", "Label6", "Label7"]
    sections = [
        empty("Section2", "ReportHeader"), cs_summary_header(heads),
        section("Section4", "GroupHeader", 280,
                [textbox("Text1", "RES_COUNTY_ID", 0, 20, 600, fmt="00", align="left",
                         font=BOLD),
                 textbox("Text2", "RES_COUNTY_name", 700, 20, 5500, fmt="", align="left",
                         font=BOLD)]),
        section("Section3", "Detail", 260,
                [textbox("txtRES_SCHOOL_DISTRICT_ID", "RES_SCHOOL_DISTRICT_ID", 400, 20, 900,
                         fmt="", align="left", dataMember="Charter"),
                 textbox("Text3", "RES_SCHOOL_DISTRICT_name", 1400, 20, 5300, fmt="",
                         align="left", dataMember="Charter")] +
                six(["txtADA_TOT", "Text4", "Text5", "Text6", "Text7", "Text8"],
                    ["ADA_TOT", "classADA", "SpEdRegADA", "ClassADASpEd", "ExtyrADA",
                     "ClassADAExtYr"], "Charter", False),
                member="Charter"),
        section("Section5", "GroupFooter", 400,
                total("Label2", "Total ADA and Classroom based ADA",
                      ["Function4", "Function1", "Function2", "Function3", "Function5",
                       "Function6"], "Charter")),
        cs_summary_footer(),
        empty("Sect65", "ReportFooter"),
    ]
    return report("rptCS_BACHARTERSUMMARY_11", "Basic Aid Supplement Charter Summary",
                  "landscape", sections, LANDSCAPE)


# ---- County community school summaries: lines given with their three columns

def eht_cells(lines, member, function, top, prefix, tags):
    controls = []
    for r, tag in enumerate(tags):
        y = top + r * 250
        controls.append(label("lbl%s%d" % (prefix, r), tag, 300, y, 1150, font=BOLD))
        for k, line in enumerate(lines):
            field = line[1 + r]
            c = {"type": "function" if function else "textbox",
                 "name": ("fn" if function else "txt") + field, "dataField": field,
                 "dataMember": member, "dataFormat": line[4] if len(line) > 4 else "#,##0.00",
                 "left": SUMMARY_LEFT + k * SUMMARY_STEP, "top": y,
                 "width": SUMMARY_STEP - 80, "height": 230, "alignment": "right"}
            if function:
                c["function"] = "Sum"
                c["font"] = BOLD
            controls.append(c)
    return controls


def community_summary(name, lines, caption):
    def make(entry):
        w = LANDSCAPE
        group = [textbox("txtRES_COUNTY_ID", "RES_COUNTY_ID", 0, 40, 600, fmt="00",
                         align="left", font=BOLD),
                 textbox("txtRES_SCHOOL_DISTRICT_ID", "RES_SCHOOL_DISTRICT_ID", 700, 40, 900,
                         fmt="", align="left", font=BOLD),
                 textbox("txtResCountyName", "ResCountyName", 1700, 40, 4000, fmt="",
                         align="left", font=BOLD),
                 textbox("txtResSchoolDistName", "ResSchoolDistName", 5800, 40, 6000, fmt="",
                         align="left", font=BOLD)]
        detail = eht_cells(lines, "command1", False, 20, "Row", "EHT")
        detail.append(rule("shpRows", 790, w, 15))
        totals = [rule("shpTotals", 20, w, 30)]
        totals += eht_cells(lines, "command1", True, 100, "Total",
                            ["Elementary", "High", "Grand Total"])
        return eht_report(name, lines, caption, group, detail, 840, totals, 900)
    return make


def eht_report(name, lines, caption, group, detail, detail_height, totals, totals_height):
    """A landscape summary of E, H and T rows: a group header per parent row, a detail per row
    of its chapter, no subtotals, the grand totals at the end."""
    sections = [empty("Section2", "ReportHeader"),
                summary_header([(line[0], None) for line in lines]),
                {"name": "Section6", "kind": "GroupHeader", "height": 320, "controls": group},
                {"name": "Section3", "kind": "Detail", "height": detail_height,
                 "dataMember": "command1", "controls": detail},
                empty("Section7", "GroupFooter"),
                summary_footer(caption),
                {"name": "Sect65", "kind": "ReportFooter", "height": totals_height,
                 "controls": totals}]
    return report(name, name, "landscape", sections, LANDSCAPE)


def coe_line(heading, stem, elem="Elementary", high="High"):
    return (heading, stem + elem, stem + high, stem)


COE_CCSE_LINES = [
    coe_line("A-1", "CountyCommunitySchools", "Elemantary"),
    coe_line("A-2", "SpecialDayClass"),
    coe_line("A-3", "SpecialDayClassExtendedYear"),
    coe_line("A-4", "SpEdNpNs56366", "Elem"),
    coe_line("A-5", "SpEdExtYr56366", "Elem"),
    coe_line("A-6", "NonPublicSchoolsLicensedChildrenInstitution"),
    ("A-7", "NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended",
     "NonPublicSchoolsLicensedChildrenInstitutionHighExtended",
     "NonPublicSchoolsLicensedChildrenInstitutionExtended"),
    coe_line("A-8", "TotalADA"),
]
COE_CHCCSE_LINES = [
    [coe_line("A-1", "CountyCommunitySchools", "Elemantary"),
     coe_line("A-2", "ClassCountyCommunitySchools", "Elemantary"),
     coe_line("A-3", "SpecialDayClass"), coe_line("A-4", "ClassSpecialDayClass"),
     coe_line("A-5", "SpecialDayClassExtendedYear"),
     coe_line("A-6", "ClassSpecialDayClassExtendedYear"),
     coe_line("A-7", "SpEdNpNs56366", "Elem"), coe_line("A-8", "ClassSpEdNpNs56366", "Elem")],
    [coe_line("A-9", "SpEdExtYr56366", "Elem"), coe_line("A-10", "ClassSpEdExtYr56366", "Elem"),
     coe_line("A-11", "NonPublicSchoolsLicensedChildrenInstitution"),
     coe_line("A-12", "ClassNonPublicSchoolsLicensedChildrenInstitution"),
     ("A-13", "NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended",
      "NonPublicSchoolsLicensedChildrenInstitutionHighExtended",
      "NonPublicSchoolsLicensedChildrenInstitutionExtended"),
     ("A-14", "ClassNPSLCIElementaryExtended", "ClassNPSLCIHighExtended", "ClassNPSLCIExtended"),
     coe_line("A-15", "TotalADA"), coe_line("A-16", "ClassTotalADA")],
]


# ---- Charter school summaries: each charter school's E, H and T rows under its district

CS_RL_SUMMARY_LINES = [
    ('A-1', 'ELEM_REGSCHL_KINDER', 'HIGH_REGSCHL_KINDER', 'REGSCHL_KINDER'),
    ('A-2', 'AdaClassEK', 'HIGH_AdaClassK', 'AdaClassK'),
    ('A-3', 'ELEM_REGSCHL_GRADE1TO3', 'HIGH_REGSCHL_GRADE1TO3', 'REGSCHL_GRADE1TO3'),
    ('A-4', 'AdaClassE1to3', 'HIGH_AdaClass1to3', 'AdaClass1to3'),
    ('A-5', 'ELEM_REGSCHL_GRADE4TO6', 'HIGH_REGSCHL_GRADE4TO6', 'REGSCHL_GRADE4TO6'),
    ('A-6', 'AdaClassE4to6', 'HIGH_AdaClass4to6', 'AdaClass4to6'),
    ('A-7', 'ELEM_REGSCHL_GRADE7TO8', 'HIGH_REGSCHL_GRADE7TO8', 'REGSCHL_GRADE7TO8'),
    ('A-8', 'AdaClassE7to8', 'HIGH_AdaClass7to8', 'AdaClass7to8'),
    ('A-9', 'ELEM_REGSCHL_GRADE9TO12', 'HIGH_REGSCHL_GRADE9TO12', 'REGSCHL_GRADE9TO12'),
    ('A-10', 'ELEM_AdaClass9to12', 'AdaClassH9to12', 'AdaClass9to12'),
    ('A-11', 'ELEM_SP_ED_SP_DAY_CLASS', 'HIGH_SP_ED_SP_DAY_CLASS', 'SP_ED_SP_DAY_CLASS'),
    ('A-12', 'AdaSpEdDayClassE', 'AdaSpEdDayClassH', 'AdaSpEdDayClass'),
    ('A-13', 'ELEM_SP_ED_NONPUB_56366', 'HIGH_SP_ED_NONPUB_56366', 'SP_ED_NONPUB_56366'),
    ('A-14', 'AdaSpEdNps56366E', 'AdaSpEdNps56366H', 'AdaSpEdNps56366'),
    ('A-15', 'ELEM_SP_ED_NONPUB_56836', 'HIGH_SP_ED_NONPUB_56836', 'SP_ED_NONPUB_56836'),
    ('A-16', 'AdaSpEdNps56836E', 'AdaSpEdNps56836H', 'AdaSpEdNps56836'),
    ('A-17', 'SpDayElem', 'SpDayHigh', 'SpDay'),
    ('A-18', 'ClassSpDayElem', 'ClassSpDayHigh', 'ClassSpDay'),
    ('A-19', 'ExtYrNpNSElem', 'ExtYrNpNSHigh', 'ExtYrNpNS'),
    ('A-20', 'ClassExtYrNpNSElem', 'ClassExtYrNpNSHigh', 'ClassExtYrNpNS'),
    ('A-21', 'ExtYrNpNS1Elem', 'ExtYrNpNS1High', 'ExtYrNpNS1'),
    ('A-22', 'ClassExtYrNpNS1Elem', 'ClassExtYrNpNS1High', 'ClassExtYrNpNS1'),
    ('A-23', 'ELEM_ADA_TOT', 'HIGH_ADA_TOT', 'ADA_TOT'),
    ('A-24', 'ClassTotElem', 'ClassTotHigh', 'ClassTot'),
    ('A-25', 'ELEM_GRADE1TO12_CUM_ENROLL', 'HIGH_GRADE1TO12_CUM_ENROLL', 'GRADE1TO12_CUM_ENROLL'),
    ('A-26', 'NRES_ELEM_KINDER', 'NRES_HIGH_KINDER', 'NRES_KINDER'),
    ('A-27', 'AdaNonResClassEK', 'AdaNonResClassHK', 'AdaNonResClassK'),
    ('A-28', 'NRES_ELEM_GRADE1TO3', 'NRES_HIGH_GRADE1TO3', 'NRES_GRADE1TO3'),
    ('A-29', 'AdaNonResClassE1to3', 'AdaNonResClassH1to3', 'AdaNonResClass1to3'),
    ('A-30', 'NRES_ELEM_GRADE4TO6', 'NRES_HIGH_GRADE4TO6', 'NRES_GRADE4TO6'),
    ('A-31', 'AdaNonResClassE4to6', 'AdaNonResClassH4to6', 'AdaNonResClass4to6'),
    ('A-32', 'NRES_ELEM_GRADE7TO8', 'NRES_HIGH_GRADE7TO8', 'NRES_GRADE7TO8'),
    ('A-33', 'AdaNonResClassE7to8', 'AdaNonResClassH7to8', 'AdaNonResClass7to8'),
    ('A-34', 'NRES_ELEM_GRADE9TO12', 'NRES_HIGH_GRADE9TO12', 'NRES_GRADE9TO12'),
    ('A-35', 'AdaNonResClassE9to12', 'AdaNonResClassH9to12', 'AdaNonResClass9to12'),
    ('A-36', 'TotSpEdSDCElem', 'TotSpEdSDCHigh', 'TotSpEdSDC'),
    ('A-37', 'ClassTotSpEdSDCElem', 'ClassTotSpEdSDCHigh', 'ClassTotSpEdSDC'),
    ('A-38', 'TotSpEdNPNS56366Elem', 'TotSpEdNPNS56366High', 'TotSpEdNPNS56366'),
    ('A-39', 'ClassTotSpEdNPNS56366Elem', 'ClassTotSpEdNPNS56366High', 'ClassTotSpEdNPNS56366'),
    ('A-40', 'TotSpEdNPNS56836Elem', 'TotSpEdNPNS56836High', 'TotSpEdNPNS56836'),
    ('A-41', 'ClassTotSpEdNPNS56836Elem', 'ClassTotSpEdNPNS56836High', 'ClassTotSpEdNPNS56836'),
    ('A-42', 'SpDayNRElem', 'SpDayNRHigh', 'SpDayNR'),
    ('A-43', 'ClassSpDayNRElem', 'ClassSpDayNRHigh', 'ClassSpDayNR'),
    ('A-44', 'ExtYrNpNSNRElem', 'ExtYrNpNSNRHigh', 'ExtYrNpNSNR'),
    ('A-45', 'ClassExtYrNpNSNRElem', 'ClassExtYrNpNSNRHigh', 'ClassExtYrNpNSNR'),
    ('A-46', 'ExtYrNpNS1NRElem', 'ExtYrNpNS1NRHigh', 'ExtYrNpNS1NR'),
    ('A-47', 'ClassExtYrNpNS1NRElem', 'ClassExtYrNpNS1NRHigh', 'ClassExtYrNpNS1NR'),
    ('A-48', 'NRES_ELEM_ADA_TOT', 'NRES_HIGH_ADA_TOT', 'NRES_ADA_TOT'),
    ('A-49', 'ClassTotNRElem', 'ClassTotNRHigh', 'ClassTotNR'),
    ('A-50', 'NRES_ELEM_GRADE1TO12_ENROLL', 'NRES_HIGH_GRADE1TO12_ENROLL', 'NRES_GRADE1TO12_ENROLL'),
    ('B-1', 'ELEM_SUMMERSCHL_GRADEK12_CORE', 'HIGH_SUMMERSCHL_GRADEK12_CORE', 'SUMMERSCHL_GRADEK12_CORE'),
    ('B-2', 'ELEM_SUMMERSCHL_GRADE7TO12', 'HIGH_SUMMERSCHL_GRADE7TO12', 'SUMMERSCHL_GRADE7TO12'),
    ('B-3', 'ELEM_SUMMERSCHL_RET_7TO9', 'HIGH_SUMMERSCHL_RET_7TO9', 'SUMMERSCHL_RET_7TO9'),
    ('B-4', 'ELEM_SUMMERSCHL_RET_2TO6', 'HIGH_SUMMERSCHL_RET_2TO6', 'SUMMERSCHL_RET_2TO6'),
    ('B-5', 'ELEM_SUMMERSCHL_PLOM_2TO6', 'HIGH_SUMMERSCHL_PLOM_2TO6', 'SUMMERSCHL_PLOM_2TO6'),
    ('B-6', 'ELEM_SUMMERSCHL_INT_K4', 'HIGH_SUMMERSCHL_INT_K4', 'SUMMERSCHL_INT_K4'),
    ('B-7', 'ELEM_SUMMERSCHL_7TO8_INT_PGM', 'HIGH_SUMMERSCHL_7TO8_INT_PGM', 'SUMMERSCHL_7TO8_INT_PGM'),
    ('B-8', 'ELEM_SUPPL_INS_HR_TOT', 'HIGH_SUPPL_INS_HR_TOT', 'SUPPL_INS_HR_TOT'),
]
# Lines as the summary numbers them: A-25 is not printed.
BLOCK_GRANT_SUMMARY_LINES = [
    ('A-1', 'RES_ELEM_KINDER', 'RES_HIGH_KINDER', 'RES_KINDER'),
    ('A-2', 'AdaResClassEK', 'AdaResClassHK', 'AdaResClassK'),
    ('A-3', 'RES_ELEM_GRADE1TO3', 'RES_HIGH_GRADE1TO3', 'RES_GRADE1TO3'),
    ('A-4', 'AdaResClassE1to3', 'AdaResClassH1to3', 'AdaResClass1to3'),
    ('A-5', 'RES_ELEM_GRADE4TO6', 'RES_HIGH_GRADE4TO6', 'RES_GRADE4TO6'),
    ('A-6', 'AdaResClassE4to6', 'AdaResClassH4to6', 'AdaResClass4to6'),
    ('A-7', 'RES_ELEM_GRADE7TO8', 'RES_HIGH_GRADE7TO8', 'RES_GRADE7TO8'),
    ('A-8', 'AdaResClassE7to8', 'AdaResClassH7to8', 'AdaResClass7to8'),
    ('A-9', 'RES_ELEM_GRADE9TO12', 'RES_HIGH_GRADE9TO12', 'RES_GRADE9TO12'),
    ('A-10', 'AdaResClassE9to12', 'AdaResClassH9to12', 'AdaResClass9to12'),
    ('A-11', 'SpDayElem', 'SpDayHigh', 'SpDay'),
    ('A-12', 'ClassA12Elem', 'ClassA12High', 'ClassA12'),
    ('A-13', 'ExtYrNpNSElem', 'ExtYrNpNSHigh', 'ExtYrNpNS'),
    ('A-14', 'ClassA14Elem', 'ClassA14High', 'ClassA14'),
    ('A-15', 'ExtYrNpNS1Elem', 'ExtYrNpNS1High', 'ExtYrNpNS1'),
    ('A-16', 'ClassA16Elem', 'ClassA16High', 'ClassA16'),
    ('A-17', 'RES_ELEM_ADA_TOT', 'RES_HIGH_ADA_TOT', 'RES_ADA_TOT'),
    ('A-18', 'ClassTotElem', 'ClassTotHigh', 'ClassTot'),
    ('A-19', 'RES_ELEM_GRADE1TO12_ENROLL', 'RES_HIGH_GRADE1TO12_ENROLL', 'RES_GRADE1TO12_ENROLL'),
    ('A-20', 'NRES_ELEM_KINDER', 'NRES_HIGH_KINDER', 'NRES_KINDER'),
    ('A-21', 'AdaNonResClassEK', 'AdaNonResClassHK', 'AdaNonResClassK'),
    ('A-22', 'NRES_ELEM_GRADE1TO3', 'NRES_HIGH_GRADE1TO3', 'NRES_GRADE1TO3'),
    ('A-23', 'AdaNonResClassE1to3', 'AdaNonResClassH1to3', 'AdaNonResClass1to3'),
    ('A-24', 'NRES_ELEM_GRADE4TO6', 'NRES_HIGH_GRADE4TO6', 'NRES_GRADE4TO6'),
    ('A-26', 'NRES_ELEM_GRADE7TO8', 'NRES_HIGH_GRADE7TO8', 'NRES_GRADE7TO8'),
    ('A-27', 'AdaNonResClassE7to8', 'AdaNonResClassH7to8', 'AdaNonResClass7to8'),
    ('A-28', 'NRES_ELEM_GRADE9TO12', 'NRES_HIGH_GRADE9TO12', 'NRES_GRADE9TO12'),
    ('A-29', 'AdaNonResClassE9to12', 'AdaNonResClassH9to12', 'AdaNonResClass9to12'),
    ('A-30', 'SpDayNRElem', 'SpDayNRHigh', 'SpDayNR'),
    ('A-31', 'ClassA31Elem', 'ClassA31High', 'ClassA31'),
    ('A-32', 'ExtYrNpNSNRElem', 'ExtYrNpNSNRHigh', 'ExtYrNpNSNR'),
    ('A-33', 'ClassA33Elem', 'ClassA33High', 'ClassA33'),
    ('A-34', 'ExtYrNpNS1NRElem', 'ExtYrNpNS1NRHigh', 'ExtYrNpNS1NR'),
    ('A-35', 'ClassA35Elem', 'ClassA35High', 'ClassA35'),
    ('A-36', 'NRES_ELEM_ADA_TOT', 'NRES_HIGH_ADA_TOT', 'NRES_ADA_TOT'),
    ('A-37', 'ClassTotNRElem', 'ClassTotNRHigh', 'ClassTotNR'),
    ('A-38', 'NRES_ELEM_GRADE1TO12_ENROLL', 'NRES_HIGH_GRADE1TO12_ENROLL', 'NRES_GRADE1TO12_ENROLL'),
    ('B-1', 'RES_ELEM_SP_ED_KINDER', 'RES_HIGH_SP_ED_KINDER', 'RES_SP_ED_KINDER'),
    ('B-2', 'ClassB2Elem', 'ClassB2High', 'ClassB2'),
    ('B-3', 'RES_ELEM_SP_ED_56836_1TO3', 'RES_HIGH_SP_ED_56836_1TO3', 'RES_SP_ED_56836_1TO3'),
    ('B-4', 'ClassB4Elem', 'ClassB4High', 'ClassB4'),
    ('B-5', 'RES_ELEM_SP_ED_56836_4TO6', 'RES_HIGH_SP_ED_56836_4TO6', 'RES_SP_ED_56836_4TO6'),
    ('B-6', 'ClassB6Elem', 'ClassB6High', 'ClassB6'),
    ('B-7', 'RES_ELEM_SP_ED_56836_7TO8', 'RES_HIGH_SP_ED_56836_7TO8', 'RES_SP_ED_56836_7TO8'),
    ('B-8', 'ClassB8Elem', 'ClassB8High', 'ClassB8'),
    ('B-9', 'RES_ELEM_SP_ED_56836_9TO12', 'RES_HIGH_SP_ED_56836_9TO12', 'RES_SP_ED_56836_9TO12'),
    ('B-10', 'ClassB10Elem', 'ClassB10High', 'ClassB10'),
    ('B-11', 'NRES_ELEM_SP_ED_KINDER', 'NRES_HIGH_SP_ED_KINDER', 'NRES_SP_ED_KINDER'),
    ('B-12', 'ClassB12Elem', 'ClassB12High', 'ClassB12'),
    ('B-13', 'NRES_ELEM_SP_ED_56836_1TO3', 'NRES_HIGH_SP_ED_56836_1TO3', 'NRES_SP_ED_56836_1TO3'),
    ('B-14', 'ClassB14Elem', 'ClassB14High', 'ClassB14'),
    ('B-15', 'NRES_ELEM_SP_ED_56836_4TO6', 'NRES_HIGH_SP_ED_56836_4TO6', 'NRES_SP_ED_56836_4TO6'),
    ('B-16', 'ClassB16Elem', 'ClassB16High', 'ClassB16'),
    ('B-17', 'NRES_ELEM_SP_ED_56836_7TO8', 'NRES_HIGH_SP_ED_56836_7TO8', 'NRES_SP_ED_56836_7TO8'),
    ('B-18', 'ClassB18Elem', 'ClassB18High', 'ClassB18'),
    ('B-19', 'NRES_ELEM_SP_ED_56836_9TO12', 'NRES_HIGH_SP_ED_56836_9TO12', 'NRES_SP_ED_56836_9TO12'),
    ('B-20', 'ClassB20Elem', 'ClassB20High', 'ClassB20'),
    ('C-1', 'ELEM_SUMMERSCHL_GRADEK12_CORE', 'HIGH_SUMMERSCHL_GRADEK12_CORE', 'SUMMERSCHL_GRADEK12_CORE'),
    ('C-2', 'ELEM_SUMMERSCHL_GRADE7TO12', 'HIGH_SUMMERSCHL_GRADE7TO12', 'SUMMERSCHL_GRADE7TO12'),
    ('C-3', 'ELEM_SUMMERSCHL_RET_7TO9', 'HIGH_SUMMERSCHL_RET_7TO9', 'SUMMERSCHL_RET_7TO9'),
    ('C-4', 'ELEM_SUMMERSCHL_RET_2TO6', 'HIGH_SUMMERSCHL_RET_2TO6', 'SUMMERSCHL_RET_2TO6'),
    ('C-5', 'G261Elem', 'G261High', 'G261'),
    ('C-6', 'ELEM_SUMMERSCHL_PLOM_2TO6', 'HIGH_SUMMERSCHL_PLOM_2TO6', 'SUMMERSCHL_PLOM_2TO6'),
    ('C-7', 'G26Plom1Elem', 'G26Plom1High', 'G26Plom1'),
    ('C-8', 'ELEM_SUMMERSCHL_7TO8_INT_PGM', 'HIGH_SUMMERSCHL_7TO8_INT_PGM', 'SUMMERSCHL_7TO8_INT_PGM'),
    ('C-9', 'ELEM_SUPPL_INS_HR_TOT', 'HIGH_SUPPL_INS_HR_TOT', 'SUPPL_INS_HR_TOT'),
]

AMOUNT = "#,##0.00;(#,##0.00)"
COUNT = "#,##0;(#,##0)"


def charter_summary(name, lines, caption):
    def make(entry):
        w = LANDSCAPE
        group = [textbox("Text19", "school_district_id", 0, 40, 900, fmt="", align="left",
                         font=BOLD),
                 textbox("Text21", "school_district_name", 1000, 40, 6000, fmt="", align="left",
                         font=BOLD)]
        detail = [textbox("Text17", "school_ID", 0, 20, 1000, fmt="", align="left",
                          dataMember="command1"),
                  textbox("Text20", "school_name", 1100, 20, 6000, fmt="", align="left",
                          dataMember="command1")]
        detail += eht_cells(lines, "command1", False, 270, "Row", "EHT")
        detail.append(rule("shpRows", 1040, w, 15))
        totals = [rule("shpTotals", 20, w, 30),
                  label("lblGrandTotal", "Grand Total", 0, 80, 1400, font=BOLD)]
        totals += eht_cells(lines, "Command1", True, 340, "Total", "EHT")
        return eht_report(name, lines, caption, group, detail, 1080, totals, 1140)
    return make


def charter_summaries(stem, lines, splits, counts=()):
    """The reports of one charter summary, each printing the lines from one split to the next;
    the lines in `counts` print whole numbers."""
    out = {}
    for n, (first, last, suffix) in enumerate(splits):
        chosen = [line + (COUNT if line[0] in counts or suffix in counts else AMOUNT,)
                  for line in lines[first:last]]
        report_name = "%sSUMMARY_%s" % (stem, suffix)
        out[report_name] = charter_summary(report_name, chosen,
                                           "Section %d Page %%p of %%P" % (n + 1))
    return out


# ---- Miscellaneous tax summary: the county's rows by type of the district of residence

TAX_COLUMNS = [("RoyaltiesBonuses", "Royalties and Bonuses"),
               ("FederalStateCountyLieuofTaxe", "Federal, State and County In-Lieu Taxes"),
               ("Total", "Total")]
TAX_LEFT = 7600
TAX_STEP = 2200


def tax_misc_summary(entry):
    w = LANDSCAPE

    def sums(prefix, top):
        return [{"type": "function", "name": prefix + field, "dataField": field,
                 "dataMember": "command1", "function": "Sum", "dataFormat": AMOUNT,
                 "left": TAX_LEFT + k * TAX_STEP, "top": top, "width": TAX_STEP - 100,
                 "height": 230, "alignment": "right", "font": BOLD}
                for k, (field, _) in enumerate(TAX_COLUMNS)]

    below = [label("lblColumnDistrict", "District", 0, 40, 1200, font=BOLD),
             label("lblColumnName", "District of Residence", 1300, 40, 5000, font=BOLD)]
    # Two lines for the longer amount captions.
    below += [label("lblColumn%d" % (k + 1), caption, TAX_LEFT + k * TAX_STEP, 40, TAX_STEP - 100,
                    480, alignment="right", font=BOLD)
              for k, (_, caption) in enumerate(TAX_COLUMNS)]
    below.append(rule("shpHeader3", 560, w))
    header = standard_header(w, below=below, below_height=640)
    for c in header["controls"]:
        if c["name"] == "lblCDSCode":
            c["name"] = "Label1"
    detail = [textbox("txtRES_SCHOOL_DISTRICT_ID", "RES_SCHOOL_DISTRICT_ID", 0, 20, 1200, fmt="",
                      align="left", dataMember="command1"),
              textbox("txtRESSCHOOLDISTNAME", "RESSCHOOLDISTNAME", 1300, 20, 6200, fmt="",
                      align="left", dataMember="command1")]
    detail += [textbox("txt" + field, field, TAX_LEFT + k * TAX_STEP, 20, TAX_STEP - 100,
                       fmt=AMOUNT, dataMember="command1")
               for k, (field, _) in enumerate(TAX_COLUMNS)]
    third = w // 3
    footer = {"name": "Sec45", "kind": "PageFooter", "height": 620, "controls": [
        rule("shpFooter", 0, w, 30),
        label("Label12", "Ostrelle", 0, 80, third),
        label("Label13", "Quarvey", third, 80, third, alignment="center"),
        label("lblVersion", "lblVersion", 0, 330, third),
        label("Label10", "Page %p of %P", third, 330, third, alignment="center"),
        label("Label11", "%d  %T", w - third, 330, third, alignment="right")]}
    sections = [
        empty("Section2", "ReportHeader"), header,
        section("Section6", "GroupHeader", 300, [
            textbox("txtResDistrictType", "ResDistrictType", 0, 40, 6000, fmt="", align="left",
                    font=BOLD)]),
        section("Section3", "Detail", 270, detail, member="command1"),
        section("Section7", "GroupFooter", 400,
                [rule("shpSubTop", 0, w, 30),
                 label("lblSubTotal", "Sub Total", 1300, 60, 3000, font=BOLD)] +
                sums("fnSub", 60)),
        footer,
        section("Sect65", "ReportFooter", 400,
                [rule("shpGrandTop", 0, w, 30),
                 label("lblGrandTotal", "Grand Total", 1300, 60, 3000, font=BOLD)] +
                sums("fnGrand", 60)),
    ]
    return report("rptTAXMISCSUMMARY", "Miscellaneous Tax Summary", "landscape", sections, w)

# ---- ROC/P small school summary

ROCP_COLUMNS = ["PriorYearConcurrentlyEnrolledAnnualROCP", "TotalGrades9to12ADASmallHighSchool",
                "ConcurrentlyEnrolledAnnualROCPADASmallHighSchool",
                "NumberROCPCertifiedEmployeesSmallHighSchool"]
ROCP_LEFT = 7600
ROCP_STEP = 1700


def rocp_summary(entry):
    w = LANDSCAPE

    def cells(names, member, function, top):
        out = []
        for k, (name, field) in enumerate(zip(names, ROCP_COLUMNS)):
            c = {"type": "function" if function else "textbox", "name": name, "dataField": field,
                 "dataMember": member, "dataFormat": "#,##0.00",
                 "left": ROCP_LEFT + k * ROCP_STEP, "top": top, "width": ROCP_STEP - 100,
                 "height": 230, "alignment": "right"}
            if function:
                c["function"] = "Sum"
                c["font"] = BOLD
            out.append(c)
        return out

    below = [label(name, "A-%d" % (k + 1), ROCP_LEFT + k * ROCP_STEP, 40, ROCP_STEP - 100,
                   alignment="center", font=BOLD)
             for k, name in enumerate(["Label9", "Label2", "Label3", "Label5"])]
    below.append(rule("Shape3", 320, w))
    header = standard_header(w, below=below, below_height=400, certkey_visible=True)
    for c in header["controls"]:
        if c["name"] == "lblCDSCode":
            c["name"] = "Label8"
        elif c["name"] == "shpHeader1":
            c["name"] = "Shape7"
        elif c["name"] == "shpHeader2":
            c["name"] = "Shape8"
    detail = [textbox("Text1", "SCHOOL_id", 400, 20, 1000, fmt="0000000", align="left",
                      dataMember="command1"),
              textbox("Text7", "HIGHSCHOOL", 1500, 20, 5900, fmt="", align="left",
                      dataMember="command1")]
    detail += cells(["Text2", "Text4", "Text5", "Text6"], "command1", False, 20)
    for k in range(5):
        detail.append({"type": "line", "name": "lnColumn%d" % (k + 1),
                       "left": ROCP_LEFT - 50 + k * ROCP_STEP, "top": 0, "width": 0,
                       "height": 270})
    sub = [rule("shpSubTop", 0, w, 30), label("Label6", "Sub Total", 1500, 60, 3000, font=BOLD)]
    sub += cells(["Function8", "Function5", "Function6", "Function7"], "command1", True, 60)
    sub.append(rule("shpSubBottom", 330, w, 30))
    grand = [rule("shpGrandTop", 0, w, 30), label("Label4", "Grand Total", 1500, 60, 3000,
                                                  font=BOLD)]
    grand += cells(["Function1", "Function2", "Function3", "Function4"], "command1", True, 60)
    grand.append(rule("shpGrandBottom", 330, w, 30))
    third = w // 3
    footer = {"name": "Sec45", "kind": "PageFooter", "height": 620, "controls": [
        rule("shpFooter", 0, w, 30),
        label("Label12", "Ostrelle", 0, 80, third),
        label("Label13", "Quarvey", third, 80, third, alignment="center"),
        label("lblVersion", "lblVersion", 0, 330, third),
        label("Label10", "Section 1 Page %p of %P", third, 330, third, alignment="center"),
        label("Label11", "%d  %T", w - third, 330, third, alignment="right")]}
    sections = [
        empty("Section2", "ReportHeader"), header,
        section("Section4", "GroupHeader", 280, [
            textbox("Text3", "ROP", 0, 20, 900, fmt="", align="left", font=BOLD),
            textbox("Text8", "ROPNAME", 1000, 20, 5000, fmt="", align="left", font=BOLD),
            textbox("Text9", "ROP_DISTRICT", 6100, 20, 900, fmt="", align="left", font=BOLD),
            textbox("Text10", "ropdistname", 7100, 20, 5000, fmt="", align="left",
                    font=BOLD)]),
        section("Section3", "Detail", 270, detail, member="command1"),
        section("Section5", "GroupFooter", 400, sub),
        footer,
        section("Sect65", "ReportFooter", 400, grand),
    ]
    return report("rptROCPSUMMARY", "ROC/P Small School Summary", "landscape", sections, w)


# ---- Necessary small school summaries: one detail line per school, grouped by county and
# district type, the group's ADA total and (elementary and high school) the county total

def small_school_summary(name, caption, ada, columns, county_total):
    def make(entry):
        w = PORTRAIT
        heads = [label("lblHead%d" % (k + 1), head, left, 40, width, alignment=align,
                       font=BOLD, canGrow=True, height=480)
                 for k, (head, _, left, width, align, _f) in enumerate(columns)]
        heads.append(rule("shpHeader3", 560, w))
        header = standard_header(w, below=heads, below_height=620)
        for c in header["controls"]:
            if c["name"] == "lblCDSCode":
                c["name"] = "Label1"
                c["width"] = 1100
        detail = [textbox("txt%s" % field, field, left, 20, width, fmt=fmt, align=align,
                          dataMember="command1")
                  for (_, field, left, width, align, fmt) in columns]
        ada_col = [c for c in columns if c[1] == ada][0]
        total = lambda nm, cap: [
            label("lbl" + nm, cap, ada_col[2] - 2400, 40, 2300, alignment="right", font=BOLD),
            {"type": "function", "name": "fn" + nm, "function": "Sum", "dataField": ada,
             "dataMember": "command1", "dataFormat": "#,##0.00", "left": ada_col[2], "top": 40,
             "width": ada_col[3], "height": 230, "alignment": "right", "font": BOLD}]
        sections = [
            empty("Section2", "ReportHeader"), header,
            section("Section6", "GroupHeader", 300, [
                textbox("txtCOUNTY_ID", "COUNTY_ID", 0, 40, 500, fmt="00", align="left",
                        font=BOLD),
                textbox("txtCOUNTY_NAME", "COUNTY_NAME", 600, 40, 5000, fmt="", align="left",
                        font=BOLD)]),
            section("Section3", "Detail", 270, detail, member="command1"),
            section("Section7", "GroupFooter", 330, total("AdaTotal", "ADA Total")),
            standard_footer(w),
            section("Sect65", "ReportFooter", 330 if county_total else 0,
                    total("CountyTotal", "County Total") if county_total else ()),
        ]
        return report(name, caption, "portrait", sections, w)
    return make
