"""The bodies of the entry-screen reports, line by line as their screens have them, and of the
forms of the blank report run. bodies.py lists them under their report names."""

from frame import (BLOCK, BOLD, LANDSCAPE, PORTRAIT, Body, empty, label, report, rule,
                   standard_footer, standard_header, textbox, underline)

# ---- District attendance by district of residence

ATT_SD_A = [
    ("A-1", "Kindergarten", "ELEM_REGSCHL_KINDER", BLOCK),
    ("A-2", "Grades 1 - 3", "ELEM_REGSCHL_GRADE1TO3", BLOCK),
    ("A-3", "Grades 4 - 6", "ELEM_REGSCHL_GRADE4TO6", BLOCK),
    ("A-4", "Grades 7 - 8", "ELEM_REGSCHL_GRADE7TO8", BLOCK),
    ("A-5", "Grades 9 - 12", BLOCK, "HIGH_REGSCHL_GRADE9TO12"),
    ("A-6", "Continuation Education", BLOCK, "HIGH_REGSCHL_CONT"),
    ("A-7", "Opportunity Schools and Full-Day Opportunity Classes", "ELEM_REGSCHL_OPP",
     "HIGH_REGSCHL_OPP"),
    ("A-8", "Home and Hospital", "ELEM_REGSCHL_HOME", "HIGH_REGSCHL_HOME"),
    ("A-9", "Special Education - Special Day Class", "ELEM_SP_EDU_SP_DAY_CLASS",
     "HIGH_SP_EDU_SP_DAY_CLASS"),
    ("A-10", "Special Education - Skilled Nursing Facility [E.C. 56836.16]", "SpEdSNF56836Elem",
     "SpEdSNF56836High"),
    ("A-11", "Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56366(a)(7)]",
     "ELEM_SP_EDU_NONPUB_56366", "HIGH_SP_EDU_NONPUB_56366"),
    ("A-12", "Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56836.16]",
     "ELEM_SP_EDU_NONPUB_56836", "HIGH_SP_EDU_NONPUB_56836"),
    ("A-13", "Community Day School (Divisor 70/135/180)", "ELEM_SP_EDU_COMM", "HIGH_SP_EDU_COMM"),
]

ATT_SD_EXT = [
    ("A-14", "Extended Year Special Education - Special Day Class",
     "ELEM_EXT_YEAR_SP_EDU_DAY_CLASS", "HIGH_EXT_YEAR_SP_EDU_DAY_CLASS"),
    ("A-15", "Extended Year Special Education - Skilled Nursing Facility [E.C. 56836.16]",
     "ExtSpEdSNF56836Elem", "ExtSpEdSNF56836High"),
    ("A-16", "Extended Year Prog - Nonpublic, Nonsectarian Schools [E.C. 56366(a)(7)]",
     "ELEM_EXT_YEAR_NONPUB_56366", "HIGH_EXT_YEAR_NONPUB_56366"),
    ("A-17", "Extended Year Prog - Nonpublic, Nonsectarian Schools [E.C. 56836.16]",
     "ELEM_EXT_YEAR_NONPUB_56836", "HIGH_EXT_YEAR_NONPUB_56836"),
]


def att_sd_residence(name, caption, supp):
    def make(entry):
        b = Body()
        residence_rows(b, "RES_COUNTY_NAME", "RES_SCHOOL_DISTRICT_NAME")
        b.rule()
        b.heading("Regular Elementary and High School (ADA)" if supp else
                  "Regular Elementary and High School ADA", columns=True)
        for number, text, elem, high in ATT_SD_A:
            b.line(number, text, elem, high)
        b.heading("Extended Year (ADA)  (Divisor 175)" if supp else
                  "Extended Year ADA (Divisor 175)")
        for number, text, elem, high in ATT_SD_EXT:
            if supp and number == "A-16":
                text = "Extended Year Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56366(a)(7)]"
            if supp and number == "A-17":
                text = "Extended Year Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56836.16]"
            b.line(number, text, elem, high)
        b.rule()
        b.line("B-1", "Regional Occupational Centers & Programs (Divisor 85/135/175)" if supp
               else "Regional Occupational Centers/Progs ADA (Divisor 85/135/175)", BLOCK,
               "HIGH_REG_OCCU_ADA")
        b.heading("Classes for Adults (ADA) (Divisor 85/135/175)" if supp else
                  "Classes for Adults ADA (Divisor 85/135/175)")
        b.line("B-2", "Concurrently Enrolled Secondary Students", BLOCK, "HIGH_ADULT_EDU_CONCURR")
        b.line("B-3", "Adults Enrolled, State Apportioned", BLOCK, "HIGH_ADULT_EDU_NOT_CONCURR")
        b.line("B-4", "Students 21 Years or Older and Students 19 or Older Not %sontinuously "
               "Enrolled Since Their 18th Birthday, Participating in Full-Time Independent Study"
               % ("C" if supp else "c"), BLOCK, "HIGH_ADULT_STU_18TH_FULL_STUDY", height=480)
        b.line("B-5", "Adults in Correctional Facilities ADA", BLOCK, "HIGH_ADULT_EDU_CORRECTIONAL")
        b.line("B-6", "ADA Totals (Sum of A-1 through B-5)", "ELEM_ADA_TOT", "HIGH_ADA_TOT")
        b.line("B-7", "Grade 1-12 Cumulative Enrollment Related to the ADA Reported in Section A "
               "(A-2,A-3,A-4,A-5)", "ELEM_GRADE1TO12_CUM_ADA", "HIGH_GRADE1TO12_CUM_ADA",
               height=480)
        return entry(name, caption, b)
    return make


# ---- Charter schools: grade groups of a total line and its classroom-based line

GRADES = ["Kindergarten", "Grades 1 - 3", "Grades 4 - 6", "Grades 7 and 8", "Grades 9 - 12"]


def grade_groups(b, first, columns, totals=True, seven="Grades 7 and 8", both=False,
                 classroom="Classroom-based ADA reported in line %s"):
    """Five pairs of lines from line number `first`: K..8 print in the elementary column, 9-12
    in the high-school column; `columns` lists the ten columns in line order. With `both`, each
    entry of `columns` is an (elementary, high) pair."""
    letter, n = first.split("-")
    n = int(n)
    for i, grade in enumerate(GRADES):
        if grade == "Grades 7 and 8":
            grade = seven
        caption = ("Total " + grade) if totals else grade
        for j, text in enumerate([caption, None]):
            number = "%s-%d" % (letter, n)
            col = columns[2 * i + j]
            if text is None:
                text = classroom % ("%s-%d" % (letter, n - 1))
            if both:
                b.line(number, text, col[0], col[1])
            elif i < 4:
                b.line(number, text, col, BLOCK)
            else:
                b.line(number, text, BLOCK, col)
            n += 1


def digit_groups(d):
    return ["Kinder%d" % d, "ClassKinder%d" % d, "G1to3%d" % d, "ClassG1to3%d" % d,
            "G4to6%d" % d, "ClassG4to6%d" % d, "G7to8%d" % d, "ClassG7to8%d" % d,
            "G9to12%d" % d, "ClassG9to12%d" % d]


def multi(kind):
    out = []
    for g in ["K", "1to3", "4to6", "7to8", "9to12"]:
        out += ["Ada%s%s" % (g, kind), "ClassAda%s%s" % (g, kind)]
    return out


EXT_HEADINGS = [
    "Extended Year Special Education Special Day Class (Divisor 175 Days)",
    "Extended Year Prog - Nonpublic, Nonsectarian Schools [E.C. 56366(a)(7)] (Divisor 175 Days)",
    "Extended Year Prog - Nonpublic, Nonsectarian Schools [E.C. 56836.16] (Divisor 175 Days)",
]


def cease(b):
    b.value("200", "Did the charter school cease operation during the current fiscal year?",
            "CEASE", fmt="", captionName="lbl200", lineName="ln200", boxName="txt200")


def date_line(b):
    b.value("Dater", "Enter Date (month, day, year) that instruction commenced", "Dater",
            fmt="mm/dd/yyyy")


def track_days(b):
    b.heading("Single Track")
    b.line("C-1", "Number of school days from July 1 through June 30", "NumberOfSchDayST", None,
           fmt="#,##0")
    b.heading("Multi Track")
    b.value("SBE", "SBE Approved waiver", "CHECKSBEAppWa", fmt="", captionName="lblSBE")
    b.track_heading()
    b.tracks("C-2", "Number of school days per track", "NumberOfSchDayMT", fmt="#,##0")


def block_grant_tracks(b):
    """C-1 to C-32 of the charter block grant reports."""
    track_days(b)
    b.track_heading("ADA Reported at P-2")
    n = 3
    for g, name in [("K", "Kindergarten"), ("G1to3", "Grades 1 - 3"), ("G4to6", "Grades 4 - 6"),
                    ("G7to8", "Grades 7 and 8"), ("G9to12", "Grades 9 - 12")]:
        b.tracks("C-%d" % n, name, g + "ADA")
        b.tracks("C-%d" % (n + 1), "Classroom-based", g + "ClassADA")
        n += 2
    for kind, heading in [
            ("ExYrMulti", "Extended Year Special Education ADA: Special Day  Class + Nonpublic "
             "Nonsectarian Schools EC 56366(a)(7) + Nonpublic Nonsectarian Schools EC 56836.16 - "
             "Reported at Annual"),
            ("NpsLciMulti", "Special Ed - Nonpublic Nonsectarian Schools Licensed Children's "
             "Institutions ADA per EC 56836.16 + Nonpublic Nonsectarian Schools ADA per EC "
             "56366(a)(7) - Reported at Annual")]:
        b.heading(heading, height=480)
        b.track_heading()
        for g, name in [("K", "Kindergarten"), ("1to3", "Grades 1 - 3"),
                        ("4to6", "Grades 4 - 6"), ("7to8", "Grades 7 and 8"),
                        ("9to12", "Grades 9 - 12")]:
            b.tracks("C-%d" % n, name, "Ada%s%s" % (g, kind))
            b.tracks("C-%d" % (n + 1), "Classroom-based", "ClassAda%s%s" % (g, kind))
            n += 2


def supplemental(b, rows, total_number, total_caption, total):
    for number, caption, elem, high in rows:
        b.line(number, caption, elem, high)
    b.line(total_number, total_caption, total[0], total[1])


def att_cs_rl(entry):
    b = Body()
    cease(b)
    b.heading("Regular/Special Day Class/NPS/NPS-LCI - Resident", columns=True)
    grade_groups(b, "A-1", ["ELEM_REGSCHL_KINDER", "AdaClassEK", "ELEM_REGSCHL_GRADE1TO3",
                            "AdaClassE1to3", "ELEM_REGSCHL_GRADE4TO6", "AdaClassE4to6",
                            "ELEM_REGSCHL_GRADE7TO8", "AdaClassE7to8", "HIGH_REGSCHL_GRADE9TO12",
                            "AdaClassH9to12"], seven="Grades 7 - 8")
    special = [
        ("Total Special Education - Special Day Class", "SP_ED_SP_DAY_CLASS", "AdaSpEdDayClass"),
        ("Total Special Education - Nonpublic, Nonsectarian Schools [E.C. 56366(a)(7)]",
         "SP_ED_NONPUB_56366", "AdaSpEdNps56366"),
        ("Total Special Education - Nonpublic, Nonsectarian Schools - Licensed Childrens "
         "Institution [E.C. 56836.16]", "SP_ED_NONPUB_56836", "AdaSpEdNps56836"),
    ]
    n = 11
    for caption, col, cls in special:
        b.line("A-%d" % n, caption, "ELEM_" + col, "HIGH_" + col)
        b.line("A-%d" % (n + 1), "Classroom-based ADA reported in line A-%d" % n, cls + "E",
               cls + "H")
        n += 2

    def extended(n, nr):
        b.heading("Extended Year ADA  (Divisor 175) - %s" % ("Non-Resident" if nr else "Resident"))
        for caption, col in [
                ("Extended Year Special Education - Special Day Class", "SpDay"),
                ("Extended Year Prog - Nonpublic, Nonsectarian Schools [E.C. 56366(a)(7)]",
                 "ExtYrNpNS"),
                ("Extended Year Prog - Nonpublic, Nonsectarian Schools [E.C. 56836.16]",
                 "ExtYrNpNS1")]:
            suffix = "NR" if nr else ""
            b.line("A-%d" % n, caption, col + suffix + "Elem", col + suffix + "High")
            b.line("A-%d" % (n + 1), "Classroom-based ADA reported in line A-%d" % n,
                   "Class" + col + suffix + "Elem", "Class" + col + suffix + "High")
            n += 2
        return n

    n = extended(17, False)
    b.line("A-23", "ADA Totals (Sum of A-1 through A-21 excluding classroom-based ADA lines)",
           "ELEM_ADA_TOT", "HIGH_ADA_TOT")
    b.line("A-24", "Classroom-based ADA Totals (Sum of A-2 through A-22 including only "
           "classroom-based ADA lines)", "ClassTotElem", "ClassTotHigh", height=480)
    b.line("A-25", "Grade 1-12 Cumulative Enrollment", "ELEM_GRADE1TO12_CUM_ENROLL",
           "HIGH_GRADE1TO12_CUM_ENROLL")
    b.rule()
    b.heading("Regular/SpecialDay Class/NPS/NPS-LCI - Non-Resident", columns=True)
    grade_groups(b, "A-26", ["NRES_ELEM_KINDER", "AdaNonResClassEK", "NRES_ELEM_GRADE1TO3",
                             "AdaNonResClassE1to3", "NRES_ELEM_GRADE4TO6", "AdaNonResClassE4to6",
                             "NRES_ELEM_GRADE7TO8", "AdaNonResClassE7to8",
                             "NRES_HIGH_GRADE9TO12", "AdaNonResClassH9to12"],
                 seven="Grades 7 - 8")
    n = 36
    for caption, col in [
            ("Total Special Education - Special Day Class", "TotSpEdSDC"),
            ("Total Special Education - Nonpublic, Nonsectarian Schools [E.C. 56366(a)(7)]",
             "TotSpEdNPNS56366"),
            ("Total Special Education - Nonpublic, Nonsectarian Schools - Licensed Childrens "
             "Institution [E.C. 56836.16]", "TotSpEdNPNS56836")]:
        b.line("A-%d" % n, caption, col + "Elem", col + "High")
        b.line("A-%d" % (n + 1), "Classroom-based ADA reported in line A-%d" % n,
               "Class" + col + "Elem", "Class" + col + "High")
        n += 2
    extended(42, True)
    b.line("A-48", "ADA Totals (Sum of A-26 through A-46 excluding classroom-based ADA lines)",
           "NRES_ELEM_ADA_TOT", "NRES_HIGH_ADA_TOT")
    b.line("A-49", "Classroom-based ADA Totals (Sum of A-27 through A-47 including only "
           "classroom-based ADA lines)", "ClassTotNRElem", "ClassTotNRHigh", height=480)
    b.line("A-50", "Grade 1-12 Cumulative Enrollment", "NRES_ELEM_GRADE1TO12_ENROLL",
           "NRES_HIGH_GRADE1TO12_ENROLL")
    b.rule()
    b.heading("Supplemental Instructional Hours - Summer School / Before School/ After School/"
              "Saturday/Intersession", columns=True, height=480)
    supplemental(b, [
        ("B-1", "Grades K - 12 Core Instruction", "ELEM_SUMMERSCHL_GRADEK12_CORE",
         "HIGH_SUMMERSCHL_GRADEK12_CORE"),
        ("B-2", "Grades 7 - 12 Remedial Instruction", "ELEM_SUMMERSCHL_GRADE7TO12",
         "HIGH_SUMMERSCHL_GRADE7TO12"),
        ("B-3", "Grades 2 - 9 for Pupils Retained/Recommended for Retention",
         "ELEM_SUMMERSCHL_RET_7TO9", "HIGH_SUMMERSCHL_RET_7TO9"),
        ("B-4", "Grades 2 - 6 Pupils at Risk of Retention", "ELEM_SUMMERSCHL_RET_2TO6", BLOCK),
        ("B-5", "Grades 2 - 6 Low PLOM Score", "ELEM_SUMMERSCHL_PLOM_2TO6", BLOCK),
        ("B-6", "Grades K - 4 Elementary Intensive Reading Program", "ELEM_SUMMERSCHL_INT_K4",
         BLOCK),
        ("B-7", "Grades 7 - 8 Intensive Algebra Instruction Academies Program",
         "ELEM_SUMMERSCHL_7TO8_INT_PGM", BLOCK),
    ], "B-8", "Total Supplemental Instructional Hours (Sum of B-1 through B-7)",
        ("ELEM_SUPPL_INS_HR_TOT", "HIGH_SUPPL_INS_HR_TOT"))
    b.rule()
    track_days(b)
    n = 3
    for heading, suffix in [("RESIDENT ", "Res"), ("NON-RESIDENT", "NRes")]:
        b.track_heading(heading)
        for caption, col in [("Regular ADA K - 12", "AdaKto12"),
                             ("Special Day Class ADA", "AdaSdc"),
                             ("Nonpublic, Nonsectarian Schools ADA", "AdaNps"),
                             ("Extended Year ADA", "AdaExYr")]:
            b.tracks("C-%d" % n, caption, col + suffix)
            b.tracks("C-%d" % (n + 1), "Classroom-based", "Class" + col + suffix)
            n += 2
    return entry("rptATT_CS_RL", "Charter School Revenue Limit", b, footer_name="Sect65")


def att_cs_rl_fixed(entry):
    layout = att_cs_rl(entry)
    layout["sections"][-1]["height"] = 153
    return layout


def att_cs_bg_coe(entry):
    b = Body()
    cease(b)
    date_line(b)
    b.heading("Regular Elementary and High School", columns=True)
    grade_groups(b, "A-1", ["KindergartenElementary", "KClassRoomADAElem",
                            "Grades1to3Elementary", "G1to3ClassRoomADAElem",
                            "Grades4to6Elementary", "G4to6ClassRoomADAElem",
                            "Grades7to8Elementary", "G7to8ClassRoomADAElem", "Grades9to12High",
                            "G9to12ClassRoomADAHigh"], seven="Grades 7 - 8")
    n = 11
    for d, heading in zip([2, 3, 4], EXT_HEADINGS):
        b.heading(heading)
        grade_groups(b, "A-%d" % n, digit_groups(d), seven="Grades 7 - 8")
        n += 10
    b.heading("Special Ed - Nonpublic, Nonsectarian Schools Licensed Children's Institutions ADA "
              "per E.C. 56836.16", height=480)
    grade_groups(b, "A-41", multi("NpsLci"), seven="Grades 7 - 8")
    b.heading("Special Ed - Nonpublic, Nonsectarian Schools ADA per E.C. 56366(a)(7)")
    grade_groups(b, "A-51", multi("Nps"), seven="Grades 7 - 8")
    b.line("A-61", "ADA Totals (Sum of A-1 through A-59 excluding classroom-based ADA lines)",
           "ADATotalsElementary", "ADATotalshigh")
    b.line("A-62", "Classroom-based ADA Totals (Sum of A-2 through A-60 including only "
           "classroom-based ADA lines)", "ClassTotElem", "ClassTotHigh", height=480)
    b.rule()
    b.heading("Supplemental Instructional Hours - Summer School / Before School/ After School/"
              "Saturday/Intersession", columns=True, height=480)
    supplemental(b, [
        ("B-1", "Grades K - 12 Core Instruction", "GradesK12CoreInstructionElementary",
         "GradesK12CoreInstructionHigh"),
        ("B-2", "Grades 7 - 12 Remedial Instruction", "Grades7to12RemedialInstructionElementary",
         "Grades7to12RemedialInstructionHigh"),
        ("B-3", "Grades 2 - 9 for Pupils Retained/Recommended for Retention",
         "Grades7to9PupilsRetainedElementary", "Grades7to9PupilsRetainedHigh"),
        ("B-4", "Grades 2 - 6 Pupils At Risk of Retention", "ELEM_SUMMERSCHL_RET_2TO6", BLOCK),
        ("B-5", "Grades 2 - 6 Low PLOM Score", "ELEM_SUMMERSCHL_PLOM_2TO6", BLOCK),
    ], "B-6", "Total Supplemental Instructional Hours      (Sum of B-1 through B-5)",
        # The stored columns have each other's names: ...High holds the Elementary total.
        ("TotalSupplementalInstructionalHoursHigh",
         "TotalSupplementalInstructionalHoursElementary"))
    b.rule()
    block_grant_tracks(b)
    return entry("rptAttCsBgCoe", "County Office Charter School Block Grant", b)


def block_grant_resident(name, caption, nonresident):
    def make(entry):
        b = Body()
        b.heading("Elementary and High School ADA - %s" %
                  ("Non Resident" if nonresident else "Resident"))
        b.heading("Regular Elementary and High School", columns=True)
        grade_groups(b, "A-1", digit_groups(1))
        n = 11
        for d, heading in zip([2, 3, 4], EXT_HEADINGS):
            b.heading(heading)
            grade_groups(b, "A-%d" % n, digit_groups(d))
            n += 10
        b.line("A-41", "ADA Totals (Sum of A-1 through A-39 excluding classroom-based ADA lines)",
               "RES_ELEM_ADA_TOT", "RES_HIGH_ADA_TOT")
        b.line("A-42", "Classroom-based ADA Totals (Sum of A-2 through A-40 including only "
               "classroom-based ADA lines)", "ClassTotElem", "ClassTotHigh", height=480)
        b.line("A-43", "Grade 1-12 Cumulative Enrollment", "RES_ELEM_GRADE1TO12_ENROLL",
               "RES_HIGH_GRADE1TO12_ENROLL")
        b.rule()
        b.heading("Special Ed-Nonpublic, Nonsectarian Schools/Licensed Children's Institutions "
                  "ADA per E.C. 56836.16 reported in Section A", height=480)
        grade_groups(b, "B-1", ["RES_ELEM_SP_ED_KINDER", "ClassB2Elem",
                                "RES_ELEM_SP_ED_56836_1TO3", "ClassB4Elem",
                                "RES_ELEM_SP_ED_56836_4TO6", "ClassB6Elem",
                                "RES_ELEM_SP_ED_56836_7TO8", "ClassB8Elem",
                                "RES_HIGH_SP_ED_56836_9TO12", "ClassB10High"], totals=False)
        b.heading(("Special Ed-Nonpublic, Nonsectarian schools ADA per E.C. 56366(a)(7) reported "
                   "in Section A") if nonresident else
                  "Special Ed - Nonpublic, Nonsectarian Schools ADA per E.C. 56366(a)(7) "
                  "reported in Section A", height=480)
        grade_groups(b, "B-11", multi("SpEdNpsExLci"), totals=False)
        b.rule()
        block_grant_tracks(b)
        return entry(name, caption, b)
    return make


def block_grant_hours(entry):
    b = Body()
    b.heading("Supplemental Instructional Hours")
    cease(b)
    date_line(b)
    b.heading("Supplemental Instructional Hours  Summer School/Before School/After School/"
              "Saturday/Intersession", columns=True, height=480)
    supplemental(b, [
        ("D-1", "Grades K - 12 Core Instruction", "ELEM_SUMMERSCHL_GRADEK12_CORE",
         "HIGH_SUMMERSCHL_GRADEK12_CORE"),
        ("D-2", "Grades 7 - 12 Remedial Instruction", "ELEM_SUMMERSCHL_GRADE7TO12",
         "HIGH_SUMMERSCHL_GRADE7TO12"),
        ("D-3", "Grades 2 - 9 for Pupils Retained/Recommended for Retention",
         "ELEM_SUMMERSCHL_RET_7TO9", "HIGH_SUMMERSCHL_RET_7TO9"),
        ("D-4", "Grades 2 - 6 Pupils at Risk of Retention", "ELEM_SUMMERSCHL_RET_2TO6", BLOCK),
        ("D-5", "Grades 2 - 6 Low PLOM Score", "ELEM_SUMMERSCHL_PLOM_2TO6", BLOCK),
        ("D-6", "Grades 7 - 8 Intensive Algebra Instruction Academies Program",
         "ELEM_SUMMERSCHL_7TO8_INT_PGM", BLOCK),
    ], "D-7", "Total Supplemental Instructional Hours (Sum of D-1 through D-6)",
        ("ELEM_SUPPL_INS_HR_TOT", "HIGH_SUPPL_INS_HR_TOT"))
    return entry("rptATT_CS_BG_U_33", "Charter School Block Grant - Supplemental Hours", b)


# ---- Basic aid supplement: one row per district of residence

CS_BA_COLUMNS = ["ADA_TOT", "classADA", "SpEdRegADA", "ClassADASpEd", "ExtyrADA",
                 "ClassADAExtYr"]
CS_BA_LEFT = 6850
CS_BA_STEP = 1250


def cs_ba(entry):
    w = LANDSCAPE
    headings = [label("lblHeadResCounty", "County of Residence", 0, 60, 2850, alignment="center",
                      font=BOLD),
                label("lblHeadResDistrict", "District of Residence", 2900, 60, 3900,
                      alignment="center", font=BOLD)]
    for i in range(6):
        headings.append(label("lblHeadA%d" % (i + 1), "A-%d" % (i + 1),
                              CS_BA_LEFT + i * CS_BA_STEP, 60, 1200, alignment="center",
                              font=BOLD))
    headings.append(rule("shpHeader3", 360, w))
    header = standard_header(w, below=headings, below_height=440)
    detail = [textbox("txtRES_COUNTY_ID", "RES_COUNTY_ID", 0, 20, 500, fmt="00", align="left"),
              textbox("txtRES_COUNTY_NAME", "RES_COUNTY_NAME", 550, 20, 2300, fmt="",
                      align="left"),
              textbox("txtRES_SCHOOL_DISTRICT_ID", "RES_SCHOOL_DISTRICT_ID", 2900, 20, 800,
                      fmt="", align="left"),
              textbox("txtRES_SCHOOL_DISTRICT_NAME", "RES_SCHOOL_DISTRICT_NAME", 3750, 20, 3000,
                      fmt="", align="left")]
    sums = [rule("shpTotals", 20, w, 30)]
    for i, col in enumerate(CS_BA_COLUMNS):
        left = CS_BA_LEFT + i * CS_BA_STEP
        detail.append(textbox("txt" + col, col, left, 20, 1200))
        sums.append({"type": "function", "name": "fnSum" + col, "dataField": col,
                     "function": "Sum", "dataFormat": "#,##0.00", "left": left, "top": 100,
                     "width": 1200, "height": 240, "alignment": "right", "font": BOLD})
    legend = ["A-1 : Regular ADA Total", "A-2 : Classroom-based ADA reported in line A-1",
              "A-3 : Special Ed-NonPublic, Nonsectarian Schools/Licensed children's Institutions "
              "ADA per E.C. 56836.16 reported in Regular ADA total",
              "A-4 : Classroom-based ADA reported in line A-3", "A-5 : Extended Year ADA Total",
              "A-6 : Classroom-based ADA reported in line A-5"]
    top = 440
    for i, text in enumerate(legend):
        sums.append(label("lblLegend%d" % (i + 1), text, 0, top, w, 240))
        top += 260
    sections = [empty("Section4", "ReportHeader"), header,
                {"name": "Section3", "kind": "Detail", "height": 280, "controls": detail},
                standard_footer(w),
                {"name": "Sect65", "kind": "ReportFooter", "height": top + 40,
                 "controls": sums}]
    return report("rptCS_BA", "Basic Aid Supplement Charter", "landscape", sections, w)


# ---- Necessary small schools: a ruled grid of empty rows

SMALL_SCHOOLS = {
    "rptBRL_SD_NSES_ADA": (
        "School District Report of Average Daily Attendance for New Small Elementary School ADA",
        [("School Code", 1500), ("School Name", 4600), ("Number of Full-time Teachers", 2300),
         ("ADA", 2300)], "ADA Total"),
    "rptBRL_SD_NSHS_ADA": (
        "School District Report of Average Daily Attendance for New Necessary Small High School",
        [("School Code", 1500), ("School Name", 4600),
         ("Number of FTE Certificated Employees", 2300), ("ADA", 2300)], "ADA Total"),
    "rptBRL_SD_NSCHS_ADA": (
        "School District Report of Average Daily Attendance for New Necessary Continuation High "
        "School",
        [("School Code", 1300), ("School Name", 3900), ("Date", 1500),
         ("Number of FTE Certificated Employees", 2100), ("ADA", 1900)], "Ada Total"),
}


def small_school_grid(name):
    title, columns, total = SMALL_SCHOOLS[name]

    def make(entry):
        w = PORTRAIT
        below = [label("lblReportTitle", title, 0, 40, w, 240, alignment="center",
                       visible=False, font=BOLD)]
        left = 0
        for i, (caption, width) in enumerate(columns):
            below.append(label("lblColumn%d" % (i + 1), caption, left, 320, width - 100, 480,
                               alignment="center", canGrow=True, font=BOLD))
            left += width
        header = standard_header(w, cds_caption="CDS Code", below=below, below_height=860)
        grid = []
        for row in range(23):
            top = 300 + row * 300
            left = 0
            for i, (_, width) in enumerate(columns):
                grid.append(underline("lnRow%dCol%d" % (row + 1, i + 1), left + 50, top,
                                      width - 150))
                left += width
        ada_left = w - columns[-1][1]
        footer = standard_footer(w, above=[
            label("lblAdaTotal", total, ada_left - 1500, 40, 1400, alignment="right", font=BOLD),
            underline("lnAdaTotal", ada_left + 50, 280, columns[-1][1] - 150)],
            above_height=360)
        sections = [empty("Section4", "ReportHeader"), header,
                    {"name": "Section3", "kind": "Detail", "height": 300 + 23 * 300,
                     "controls": grid},
                    footer, empty("Sect65", "ReportFooter")]
        return report(name, title, "portrait", sections, w)
    return make


# ---- Class size penalties: text blocks the print fills in a fixed-pitch font

def class_size_penalty(entry):
    w = LANDSCAPE
    mono = {"name": "Courier New", "size": 8, "fixedPitch": True}
    heads = ["1   Average Class Enrollment Size", "2        Number of Classes of this Size",
             "3        Total Pupils Per Class Size", "4        Approved limit of Enrollment",
             "5    Excess Enrollment", "6      Average Class Enrollment Size",
             "7       Number of Classes of this Size", "8   Approved limit of Enrollment",
             "9   Excess Enrollment", "10   Fraction of the Second Period",
             "11   Modified Excess Enrollment"]
    formulas = ["", "", "(1)*(2)", "(2)*33", "(3)-(4)", "", "", "", "[(6)-(8)]*(7) ", "",
                "(9)*(10)"]
    below = []
    step = w // 11
    for i, (h, f) in enumerate(zip(heads, formulas)):
        below.append(label("lblColumn%d" % (i + 1), h, i * step, 40, step - 60, 720,
                           alignment="center", canGrow=True))
        if f:
            below.append(label("lblFormula%d" % (i + 1), f, i * step, 800, step - 60, 240,
                               alignment="center"))
    header = standard_header(w, above=["Class Size Penalties"], below=below, below_height=1080)
    half = 6200
    controls = []
    top = 40

    def grade_block(prefix, full_caption, less_caption, comp_caption, items):
        nonlocal top
        controls.append(label("lbl%sFullCaption" % prefix, full_caption, 0, top, half, 240,
                              font=BOLD))
        controls.append(label("lbl%sLessCaption" % prefix, less_caption, half + 200, top,
                              w - half - 200, 240, font=BOLD))
        top += 280
        controls.append(label("lbl%sFull" % prefix, "", 0, top, half, 240, canGrow=True,
                              font=mono))
        controls.append(label("lbl%sLess" % prefix, "", half + 200, top, w - half - 200, 240,
                              canGrow=True, font=mono))
        top += 280
        controls.append(label("lbl%sFullTotal" % prefix, "", 0, top, half, 240, canGrow=True,
                              font=mono))
        controls.append(label("lbl%sLessTotal" % prefix, "", half + 200, top, w - half - 200,
                              240, canGrow=True, font=mono))
        top += 320
        controls.append(label("lbl%sCompCaption" % prefix, comp_caption, 0, top, w, 240,
                              font=BOLD))
        top += 260
        for i, item in enumerate(items):
            controls.append(label("lbl%sItem%d" % (prefix, i + 1), item, 0, top, 6000, 240))
            top += 250
        controls.append(label("lbl%sComp" % prefix, "", 6200, top - 250 * len(items), w - 6200,
                              240, canGrow=True, font=mono))
        top += 120
        controls.append(rule("shp%sRule" % prefix, top, w, 30))
        top += 80

    grade_block("Kinder", "Kindergarten Classes Maintained for the Full Second Period",
                "Kindergarten Classes Maintained for Less than the Full Second Period",
                "Kindergarten Excess Enrollment Calculation",
                ["12  Total excess enrollment (5) + (11)",
                 "13  Second period ADA of kindergarten",
                 "14  Second period enrollment of kindergarten",
                 "15  Kindergarten ADA reduction (12) * (13) / (14)"])
    grade_block("Grade", "Grades 1-3 Classes Maintained for the Full Second Period",
                "Grades 1-3 Classes Maintained for Less than the Full Second Period",
                "Grades 1-3 Excess Enrollment Calculation",
                ["12  Total excess enrollment (5) + (11)",
                 "13  Second period ADA of grades 1-3",
                 "14  Second period enrollment of grades 1-3",
                 "15  Grades 1-3 ADA reduction (12) * (13) / (14)"])
    controls.append(label("lblGrade48Caption", "Grades 4-8 Average Enrollment Calculation", 0,
                          top, w, 240, font=BOLD))
    top += 260
    for i, item in enumerate(["1  Total enrollment of grades 4-8",
                              "2  Number of teachers of grades 4-8",
                              "3  Average enrollment (1) / (2)"]):
        controls.append(label("lblGrade48Item%d" % (i + 1), item, 0, top, 6000, 240))
        top += 250
    controls.append(label("lblGrade48comp", "", 6200, top - 750, w - 6200, 240, canGrow=True,
                          font=mono))
    top += 120
    controls.append(label("lblSmallSchool", "", 0, top, w, 240, canGrow=True, font=mono))
    top += 280
    sections = [empty("Section4", "ReportHeader"), header,
                {"name": "Section3", "kind": "Detail", "height": top, "keepTogether": False,
                 "controls": controls},
                standard_footer(w), empty("Section66", "ReportFooter")]
    return report("rptBRL_SD_CSP_NEW", "Class Size Penalties", "landscape", sections, w)


# ---- Forms of the blank report run only

def footer_quarvey(width):
    return footer_caption(standard_footer(width), "Quarvey")


def footer_caption(section, caption):
    for c in section["controls"]:
        if c["name"] == "Label4":
            c["caption"] = caption
    return section


def cs_ba_blank(entry):
    layout = cs_ba(entry)
    layout["name"] = "rptCS_BA_Blank"
    header = layout["sections"][1]
    detail = {"name": "Section3", "kind": "Detail", "height": 300, "controls": [
        textbox("txtADA_TOT", "ADA_TOT", CS_BA_LEFT, 20, 1200),
        textbox("Text3", "classADA", CS_BA_LEFT + CS_BA_STEP, 20, 1200)]}
    for i in range(6):
        detail["controls"].append(underline("lnA%d" % (i + 1), CS_BA_LEFT + i * CS_BA_STEP + 100,
                                            260, 1100))
    totals = [rule("shpTotals", 20, LANDSCAPE, 30)]
    for i in range(6):
        totals.append(label("lblTotalA%d" % (i + 1), "A-%d" % (i + 1),
                            CS_BA_LEFT + i * CS_BA_STEP, 100, 1200, alignment="center",
                            font=BOLD))
    layout["sections"] = [empty("Section2", "ReportHeader"), header, detail,
                          footer_caption(standard_footer(LANDSCAPE), "Quarvey"),
                          {"name": "Sect65", "kind": "ReportFooter", "height": 400,
                           "controls": totals}]
    return layout


def class_size_penalty_blank(entry):
    layout = class_size_penalty(entry)
    layout["name"] = "rptJ7_1TO3_BLANK"
    w = LANDSCAPE
    header = layout["sections"][1]
    heads = {"lblColumn8": "8     Approved limit of Enrollment", "lblColumn9": "9    Excess Enrollment",
             "lblColumn10": "10     Fraction of Period in Session",
             "lblColumn11": "11     Modified Excess Enrollment"}
    header["controls"] = [c for c in header["controls"] if c["name"] != "lblTitle1"]
    # the heading block without the title row above it
    for c in header["controls"]:
        c["caption"] = heads.get(c["name"], c.get("caption"))
        c["top"] -= 320
    header["height"] -= 320
    controls = []
    top = 40
    dots = " " + "." * 60
    half = 7000

    def box(name, top, height):
        return {"type": "shape", "name": name, "left": 0, "top": top, "width": w, "height": height,
                "borderStyle": "solid"}

    n = 0
    for grade in ["Kindergarten", "Grades 1-3"]:
        tag = grade.split()[0].replace("-", "")
        controls.append(label("lbl%sFullHead" % tag, "%s Classes Maintained for the Full Second "
                              "Period" % grade, 60, top, half - 100, font=BOLD))
        controls.append(label("lbl%sLessHead" % tag, "%s Classes Maintained for Less than the "
                              "Full Second Period" % grade, half, top, w - half, font=BOLD))
        controls.append(box("box%sClasses" % tag, top + 260, 1500))
        for r in range(5):
            controls.append(underline("ln%sRow%d" % (tag, r + 1), 60, top + 520 + r * 240,
                                      w - 120))
        top += 1800
        for side, left in [("Full", 60), ("Less", half)]:
            n += 1
            controls.append(label("lbl%s%sTotal" % (tag, side), "Total", left, top, 1000,
                                  font=BOLD))
        top += 300
        controls.append(label("lbl%sCalcHead" % tag, "%s Excess Enrollment Calculation" % grade,
                              60, top, w - 60, font=BOLD))
        top += 280
        for i, item in enumerate(["12. Total Classes (2)+(7)",
                                  "13. Total Pupils Enrolled (3)+[(6)*(7)]",
                                  "14. Overall Average Class Enrollment Size (13)/(12)",
                                  "15. Total Excess Enrollment (5)+(11)"]):
            controls.append(label("lbl%sItem%d" % (tag, i + 12), item + dots, 60, top, 9000))
            controls.append(underline("ln%sItem%d" % (tag, i + 12), 9200, top + 220, 2000))
            top += 260
        top += 120
    controls.append(label("lblGrade48Head", "Grades 4-8 Average Enrollment Calculation", 60, top,
                          w - 60, font=BOLD))
    top += 280
    for i, item in enumerate(["1. Total Number of Pupils Enrolled",
                              "2. Total Number of Full time Equivalent Classroom Teachers",
                              "3. Average Number of Pupils Enrolled Per Full Time Equivalent "
                              "Classroom Teacher"]):
        controls.append(label("lblGrade48Item%d" % (i + 1), item + dots, 60, top, 9000))
        controls.append(underline("lnGrade48Item%d" % (i + 1), 9200, top + 220, 2000))
        top += 260
    layout["sections"] = [empty("Section4", "ReportHeader"), header,
                          {"name": "Section14", "kind": "Detail", "height": top + 40,
                           "keepTogether": False, "controls": controls},
                          footer_caption(standard_footer(w), "Rollwerk"),
                          empty("Section5", "ReportFooter")]
    return layout


def rocp_school_blank(entry):
    w = PORTRAIT
    b = Body()
    b.top = 40
    for i, (caption, left) in enumerate([("ROC/P NAME", 0), ("ROC/P DISTRICT", 3700),
                                         ("SMALL HIGH SCHOOL", 7300)]):
        b._add(label("lblColumn%d" % (i + 1), caption, left, b.top, 3400, font=BOLD))
        b._add(underline("lnColumn%d" % (i + 1), left, b.top + 500, 3300))
    b.top += 700
    for number, caption in [
            ("A-1", "Total ROC/P ADA"),
            ("A-2", "Prior Year concurrently enrolled annual ROC/P ADA in the small high school"
             "      (First Year Applicant Only)"),
            ("A-3", "Total Grades 9-12 ADA in the small high school"),
            ("A-4", "Concurrently enrolled annual ROC/P ADA in the small high school"),
            ("A-5", "Number of ROC/P Full-time equivalent certificated employees at the small "
             "high school"),
            ("A-6", "School District ROC/P ADA")]:
        tag = number.replace("-", "")
        b._add(label("lblLine" + tag, number, 0, b.top, 500))
        b._add(label("lblCaption" + tag, caption, 520, b.top, b.caption_width, 480,
                     canGrow=True))
        b._add(underline("ln" + tag, b.cols[1], b.top + 225, 1800))
        b.top += 520
    sections = [empty("Section2", "ReportHeader"), standard_header(w), b.section(),
                footer_caption(standard_footer(w), "Quarvey"), empty("Sect65", "ReportFooter")]
    return report("rptRocpSchoolBlank", "ROC/P Small High School", "portrait", sections, w)


# ---- Entry-screen and infant funding reports of the print runs

def eds_cs(entry):
    b = Body()
    b.line("A-1", "Pupils who are eligible for free and reduced price meals pursuant to federal "
           "eligibility criteria", "PUPIL_FREE_MEAL", None, height=480, fmt="#,##0")
    b.line("A-2", "English Language Learners. Children who do not speak English or whose natural "
           "language is not English and who are not able to perform ordinary classroom work in "
           "English", "ENGLISH_LEARNERS", None, height=720, fmt="#,##0")
    return entry("rptEDS_CS", "Charter School Additional Funding", b, footer=footer_quarvey,
                 report_header="Section2")


def se_sdcoe_rocph(entry):
    b = Body()
    b.columns("Average Daily Attendance Accumulated in Regular School Year",
              "Expenditures for Program           [Only for Annual]", height=960)
    b.heading("[E.C. 41881 and 52315]")
    for number, caption, ada, exp in [
            ("A-1", "Visually Handicapped Persons", "ADA_HADICAPPED_PERSONS",
             "EXP_HADICAPPED_PERSONS"),
            ("A-2", "Deaf Persons", "ADA_DEAF_PERSONS", "EXP_DEAF_PERSONS"),
            ("A-3", "Orthopedically Handicapped Persons", "ADA_ORTHO_HANDICAP",
             "EXP_ORTHO_HANDICAP"),
            ("A-4", "Total (Sum of A-1 through A-3)", "ADA_TOT", "EXP_TOT")]:
        b._add(label("lblDollar" + number.replace("-", ""), "$", b.cols[1] - 150, b.top, 150))
        b.line(number, caption, ada, exp)
    return entry("rptSE_SDCOE_ROCPH", "ROC/P Special Education", b, footer=footer_quarvey,
                 report_header="Section2")


def gate(entry):
    b = Body()
    b.line("A-1", "The submitting LEA hereby certifies that its GATE plan has been approved by "
           "the State Board of Education and it is participating in the GATE program consistent "
           "with the approved plan", None, None, height=720)
    b.top -= 750
    b._add(textbox("txtNO_CHARTER_PUPILS_ONE_SEMESTER", "GateParticipation", b.cols[0], b.top,
                   1800, fmt=""))
    b.top += 750
    b._add(label("SchoolsList", "", 520, b.top, b.width - 520, 240, canGrow=True))
    b.top += 280
    return entry("rptGATE", "Gifted and Talented Education", b, footer=footer_quarvey,
                 report_header="Section2")


def att_coe_bg_ada(entry):
    b = Body()
    residence_rows(b, "RES_COUNTY_NAME", "RES_SCHOOL_DISTRICT_NAME")
    b.rule()
    blocks = [
        ("Regular Elementary and High School",
         ["KindergartenElementary", "KClassRoomADAElem", "Grades1to3Elementary",
          "G1to3ClassRoomADAElem", "Grades4to6Elementary", "G4to6ClassRoomADAElem",
          "Grades7to8Elementary", "G7to8ClassRoomADAElem", "Grades9to12High",
          "G9to12ClassRoomADAHigh"], "included"),
        ("Extended Year Special Education Special Day Class", multi("ExYrSdc"), "included"),
        ("Extended Year Special Education, Nonpublic, Nonsectarian Schools [E.C. 56366 (a)(7)]",
         multi("ExYrSpEd56366"), "included"),
        ("Extended Year Special Education, Nonpublic, Nonsectarian Schools [E.C. 56836.16]",
         multi("ExYrSpEd56836"), "included"),
        ("Special Education - Nonpublic, Nonsectarian Schools / Licensed Children's Institutions "
         "ADA [E.C. 56836.16]", multi("NpsLci"), "reported"),
        ("Special Education - Nonpublic, Nonsectarian Schools ADA [E.C. 56366(a)(7)]",
         multi("Nps"), "reported"),
    ]
    n = 1
    for i, (heading, columns, verb) in enumerate(blocks):
        b.heading(heading, columns=(i == 0), height=240)
        grade_groups(b, "A-%d" % n, columns, seven="Grades 7 - 8",
                     classroom="Classroom-based ADA " + verb + " in line %s")
        n += 10
    layout = entry("rptAttCoeBgADA", "Attendance Charter School Block Grant COE - ADA Allocation",
                   b, footer=footer_quarvey, report_header="Section2",
                   header=standard_header(PORTRAIT, above=[
                       "Attendance Charter School Block Grant COE - ADA Allocation"]))
    for c in layout["sections"][1]["controls"]:
        if c["name"] == "lblTitle1":
            c["name"] = "Label3"
    return layout


def infant_header():
    below = []
    for i, (caption, name) in enumerate([("SELPA Name", "lblName"), ("SELPA AU", "lblAu"),
                                         ("LEA", "lblLea")]):
        below.append(label("lblCaption" + name[3:], caption, 0, 40 + i * 260, 1400,
                           font={"size": 9, "bold": True}))
        below.append(label(name, "", 1500, 40 + i * 260, 9300, font={"size": 9}))
    below.append(rule("shpHeader3", 840, PORTRAIT))
    return standard_header(PORTRAIT, below=below, below_height=920)


def infant_transfer(entry):
    b = Body()
    for caption_name, caption, field, code, name in [
            ("lblSelpaCaption", "Sending / Receiving SELPA AU", "SELPACaption", "SelpaAU",
             "SelpaAUName"),
            ("lblDistrictCaption", "Transfering in / Transfering out SELPA District",
             "DISTRICTCaption", "SelpaDist", "SelpaDistrictName")]:
        b._add(label(caption_name, caption, 0, b.top, 4000, font=BOLD, visible=False))
        b._add(textbox("txt" + field, field, 0, b.top, 4000, fmt="", align="left",
                       font=BOLD))
        b._add(textbox("txt" + code, code, 4100, b.top, 1200, fmt="", align="left"))
        b._add(textbox("txt" + name, name, 5400, b.top, 5400, fmt="", align="left"))
        b.top += 280
    b.top += 60
    for number, caption, field in [("C-1", "Special Day Class (1 Aide) Severe", "TrSDC1"),
                                   ("C-2", "Special Day Class (2 Aides) Severe", "TrSDC2"),
                                   ("C-3", "Resource Specialist Programs (1 Aide)", "TrRS"),
                                   ("C-4", "Designated Instruction & Services", "TrDIS")]:
        b.line(number, caption, None, field)
    b.rule()
    return entry("rptInfantFundingTransfer", "Infant Units Transferred", b,
                 header=infant_header(), footer=footer_quarvey, report_header="Section2")


def infant_justification(entry):
    b = Body()
    b.heading("Programmatic Justification")
    b._add(textbox("txtJustification", "Justification", 520, b.top, b.width - 520, 240, fmt="",
                   align="left", canGrow=True))
    b.top += 280
    layout = entry("rptInfantFundingJustification",
                   "SELPA District Infant Funding Ages 0-2 Programmatic Justification", b,
                   header=infant_header(), footer=footer_quarvey)
    # no report header or footer
    layout["sections"] = [s for s in layout["sections"]
                          if s["kind"] not in ("ReportHeader", "ReportFooter")]
    return layout


INFANT_SETTINGS = [("SDC1Se", "Special Day Class (1 Aide) Severe"),
                   ("SDC2Se", "Special Day Class (2 Aides) Severe"),
                   ("SDC1NSe", "Special Day Class (1 Aide) Non-Severe"),
                   ("SDC2Nse", "Special Day Class (2 Aides) Non-Severe"),
                   ("ResSplt", "Resource Specialist Programs (1 Aide)"),
                   ("DIS", "Designated Instruction & Services")]


def infant_allocation(entry):
    b = Body()
    b.heading("Comparison of Units Allocated to Units Operated for all settings")
    b.columns("Allocated", "Operated")
    n = 1
    for prefix, heading in [("P1", "P-1"), ("P2", "P-2")]:
        b.heading(heading)
        for setting, caption in INFANT_SETTINGS:
            b.line("A-%d" % n, caption, prefix + "Alloc" + setting, prefix + "Alloc" + setting + "Op")
            n += 1
    b.heading("(P-1 + P-2 Allocated) / 2 vs. (P-1 + P-2 Operated) / 2")
    for setting, caption in INFANT_SETTINGS:
        b.line("A-%d" % n, caption, "P1P2Alloc" + setting,
               None if setting == "DIS" else "P1P2Alloc" + setting + "Op")
        n += 1
    b.line("A-19", "Designated Instruction & Services Full - Time Equivalents (Certified Units + "
           "(Classified Units * B-12/B-10))", None, "P1P2AllocDISOp", height=480)
    b.line("A-20", "TOTAL", "P1P2TotalAlloc", "P1P2TotalOp")
    b._add(label("lblNote", "(For funding, take the lesser units of each column, in each setting. "
                 "To calculate,compare the sum of P1 and P2 Allocated divided by 2, and the sum "
                 "of P1 and P2 Operated, divided by 2. Except for DIS FTE, compare the sum of P1 "
                 "and P2 Allocated, divided by 2, to DIS FTE Operated an estimation through June "
                 "of current fiscal year)", 520, b.top, b.width - 520, 720, canGrow=True))
    b.top += 760
    b._add(label("lblReference", "[E.C. 56432]", 520, b.top, 3000))
    b.top += 280
    b.rule()
    b.heading("Rates & Ratios")
    money = "$#,##0.00"
    groups = {1: "Special Day Class Base Rate -", 5: "Special Day Class Base Rate -",
              7: "Resource Specialist Program Base Rate -",
              9: "Designated Instruction & Services Base Rate -", 11: "Aide Base Rate -"}
    for i, (caption, field) in enumerate([
            ("Base COLA Amount Increase - Special Day Class", "COLASDC"),
            ("Base COLA Amount Increase - Resource Specialist Program", "COLARSP"),
            ("Base COLA Amount Increase - Designated Instruction & Services", "COLADIS"),
            ("Base COLA Amount -  Aides", "COLAAides"),
            ("Prior Year SDC Base Rate", "SDCrate"), ("SDC Base Rate (B-1 + B-5)", "CYSDCrate"),
            ("Prior Year RSP Base Rate", "RSPrate"), ("RSP Base Rate (B-2 + B-7)", "CYRSPrate"),
            ("Prior Year DIS Base Rate", "DISrate"), ("DIS Base Rate (B-3 + B-9)", "CYDISrate"),
            ("Prior Year Aide Base Rate", "AideRate"),
            ("Aide Base Rate 1 (B-4 + B-11)", "CY1AideRate"),
            ("Aide Base Rate 2 (B-12 * 2)", "CY2AideRate"),
            ("Support Services Ratio (SSR)", "SSR"),
            ("Non-Severe Support Services Ratio (NSSSR)", "NSSSR"),
            ("Severe Support Services Ratio (SSSR)", "SSSR")], start=1):
        if i in groups and i != 1:
            b.heading(groups[i])
        b.line("B-%d" % i, caption, None, field, fmt="0.0000" if i >= 14 else money)
    b.rule()
    b.heading("Calculation of Funding for Instructional Personnel Service Units")
    c_lines = [
        (1, "Special Day Class (1 Aide) - Severe Infant Units (Use lesser of the average units of "
         "P1 and P2 Allocated vs Operated) Lesser of A-13 * (B-6 + B-12)"),
        (2, "Special Day Class (2 Aides) - Severe Infant Units (Use Lesser of the average units "
         "of P1 and P2 Allocated Vs Operated) Lesser of A-14 * (B-6 + B-13)"),
        (3, "Sub-Total SDC Severe Infant Entitlement      (C-1 + C-2)"),
        (4, "Severe Support Services Entitlement (C-3 * B-16)"),
        (5, "TOTAL SDC Severe Entitlement (C-3 + C-4)"),
        (6, "Special Day Class (1 Aide) - Non - Severe Infant Units (Use lesser of the average "
         "units of P1 and P2 Allocated vs Operated) Lesser of A-15 * (B-6 + B-12)"),
        (7, "Special Day Class (2 Aides) - Non - Severe Infant Units (Use Lesser of the average "
         "units of P1 and P2 Allocated Vs Operated) Lesser of A-16 * (B-6 + B-13)"),
        (8, "Sub-Total SDC Non - Severe Infant Entitlement          (C-6 + C-7)"),
        (9, "Non Severe Support Services Entitlement (C-8 * B-15)"),
        (10, "TOTAL SDC Non-Severe Entitlement (C-8 + C-9)"),
        (11, "Resource Specialist Program (1 Aide) - Unit Calculation (Use lesser of the average "
         "units of P1 and P2 Allocated vs Operated) Lesser of A-17 * (B-8 + B-12)"),
        (12, "Non Severe Support Services Entitlement (C-11 * B-15)"),
        (13, "TOTAL RSP Entitlement (C-11 + C-12)"),
        (14, "Designated Instruction & Services Units Calculation (DIS FTE for Classified "
         "Employees converted when averaging P1/P2 DIS Operated Units) Lesser of A-18 or A-19 * "
         "B-10"),
        (15, "Non Severe Support Services Entitlement (C-14 * B-15)"),
        (16, "TOTAL DIS Entitlement (C-14 + C-15)"),
        (17, "Total State Infant Program Entitlement (C-5 + C-10 + C-13 + C-16)"),
    ]
    heads = {1: "Special Day Class Severe Units", 6: "Special Day Class Non-Severe Units",
             11: "Resource Specialist Program Units", 14: "Designated Instruction & Services Units"}
    for k, caption in c_lines:
        if k in heads:
            b.heading(heads[k])
        b.line("C-%d" % k, caption, None, "C%d" % k, height=480 if len(caption) > 70 else 240,
               fmt=money)
    b.rule()
    for caption, field, left in [("County", "Actual_County", 0), ("District", "SchoolDistrictName", 3600),
                                 ("SELPA AU District", "SelpaAuDist", 7200)]:
        b._add(label("lblPlace" + field, caption, left, b.top, 1600, font=BOLD))
        b._add(textbox("txt" + field, field, left + 1650, b.top, 1900, fmt="", align="left"))
    b.top += 300
    footer = {"name": "Section6", "kind": "ReportFooter", "height": 700, "controls": [
        rule("shpTotal", 20, PORTRAIT, 30),
        label("lblTotalCaption", "Total SELPA Infant Program Entitlement", 520, 100, 6000,
              font=BOLD),
        {"type": "function", "name": "fnSumC17", "dataField": "C17", "function": "Sum",
         "dataFormat": money, "left": b.cols[1], "top": 100, "width": 1800, "height": 240,
         "alignment": "right", "font": BOLD},
        label("lblSummary", "SUMMARY", 520, 400, 3000, font=BOLD)]}
    layout = entry("rptInfantFundingAllocation",
                   "SELPA Infant Funding Ages 0-2 Program Allocation Report", b,
                   header=infant_header(), footer=footer_quarvey, report_header="Section5")
    layout["sections"][-1] = footer
    return layout


# ---- County community school entry reports: each residence row with its lines in two columns

def residence_rows(b, county_name, district_name):
    """The county and district of residence that head a residence row: id and name of each."""
    for tag, caption, key, fmt, name in [
            ("ResCounty", "County of Residence", "RES_COUNTY_ID", "00", county_name),
            ("ResDistrict", "District of Residence", "RES_SCHOOL_DISTRICT_ID", "", district_name)]:
        b._add(label("lbl" + tag, caption, 520, b.top, 3000, font=BOLD))
        b._add(textbox("txt" + key, key, 3600, b.top, 900, fmt=fmt, align="left"))
        b._add(textbox("txt" + name, name, 4600, b.top, 6200, fmt="", align="left"))
        b.top += 270


COE_CCSE_CAPTIONS = {
    "A-1": "County Community Schools [E.C. 1981(a) and (b); 1981 (c)(1), (2) and (3)]",
    "A-2": "Special Day Class",
    "A-3": "Special Day Class Extended Year",
    "A-4": "Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56366(a)(7)]",
    "A-5": "Special Ed - Extended Year - Nonpublic, Nonsectarian Schools [E.C. 56366(a)(7)]",
    "A-6": "Special Ed - Non-Public Schools / Licensed Children's Institution [E.C. 56836.16]",
    "A-7": "Special Ed - Non-Public Schools / Licensed Children's Institution Extended Year "
           "[E.C. 56836.16]",
    "A-8": "Total ADA",
}
# The charter form pairs each line with its classroom-based line.
COE_CHCCSE_CAPTIONS = {
    "A-1": "County Community Schools [E.C. 1981(a); 1981(b)-SARB-referred; 1981(c)(1), (2) and "
           "(3)]",
    "A-3": COE_CCSE_CAPTIONS["A-2"], "A-5": COE_CCSE_CAPTIONS["A-3"],
    "A-7": COE_CCSE_CAPTIONS["A-4"], "A-9": COE_CCSE_CAPTIONS["A-5"],
    "A-11": COE_CCSE_CAPTIONS["A-6"], "A-13": COE_CCSE_CAPTIONS["A-7"],
    "A-15": "Total ADA", "A-16": "Classroom-based Total ADA",
}


def coe_residence(name, caption, lines, captions, county_name, district_name):
    def make(entry):
        b = Body()
        residence_rows(b, county_name, district_name)
        b.rule()
        b.columns()
        for number, elem, high, _ in lines:
            n = int(number.split("-")[1])
            text = captions.get(number) or "Classroom-based ADA included in line A-%d" % (n - 1)
            # Captions longer than one line get two.
            b.line(number, text, elem, high, height=480 if len(text) > 60 else 240)
        return entry(name, caption, b)
    return make


# ---- High-risk youth (a district or county office): first-time offenders and transitioning youth

HIGH_RISK_LINES = [
    ("Maximum number of instructional days/year", "NumberOfSchDays"),
    ("Number of Supplemental Academic Hours", "SuppAcademicHours"),
    ("Number of Non-academic Supervised Activity Hours on instructional days",
     "NonAcademicHoursInsDays"),
    ("Number of Non-academic Supervised Activity Hours on non-instructional days",
     "NonAcademicHoursNonInsDays"),
    ("Total Student Days of Enrollment", "DaysOfEnrollment"),
]


def high_risk_youth(entry):
    b = Body()
    for letter, heading, suffix in [("A", "First Time Offenders [E.C. 47760]", "FT"),
                                    ("B", "Transitioning Youth [E.C. 47765]", "TY")]:
        b.heading(heading)
        for i, (caption, stem) in enumerate(HIGH_RISK_LINES):
            b.line("%s-%d" % (letter, i + 1), caption, stem + suffix, None, fmt="#,##0")
        b.top += 120
    return entry("rptHighRiskYouth", "High-Risk Youth Education and Public Safety", b,
                 footer=footer_quarvey, report_header="Section2")


# ---- Charter county-program attendance: the school's row, then one block per track

SCICS_TRACK_LINES = [
    ("County School Tuition Fund", "CtySchlTutFund"),
    ("Juvenile Halls, Homes, Camps", "JuvHallsHomes"),
    ("County Group Home and Institution Pupils", "CtyGrpHome"),
    ("Community Schools - Probation Referred", "CommSchlProbation"),
    ("Community Schools - Pupils", "CommSchlPup"),
    ("Community Schools - Homeless Pupils", "CommSchlPupHomeless"),
    ("Opportunity Schools", "Opportunity"),
    ("Specialized Secondary Schools", "SpecializedSchool"),
    ("Technical, Agricultural and Natural Resource Conservation Schools", "Technical"),
    ("Students in Opportunity Schools (Safe Schools)", "OrvSafe"),
    ("Community Day Schools - Mandatory Expelled Pupils", "CDSMandExp"),
    ("Community Day Schools - All Other Pupils", "CDSAllOtherPupil"),
    ("Community Day Schools - Mandatory Expelled, 5th Hour", "CDSMandExp5thHr"),
    ("Community Day Schools - Mandatory Expelled, 6th Hour", "CDSMandExp6thHr"),
    ("Community Day Schools - All Other Pupils, 5th Hour", "CDSAllOtherPupil5thHr"),
    ("Community Day Schools - All Other Pupils, 6th Hour", "CDSAllOtherPupil6thHr"),
    ("Regional Occupational Centers/Programs", "ROCP"),
    ("Adults in Correctional Facilities", "AdultsCorr"),
    ("Handicapped Adults", "HandicappedAdults"),
    ("Adults", "Adults"),
    ("Included in Orvale Works: ROC/P", "OrvWorksROCP"),
    ("Included in Orvale Works: Adults", "OrvWorksAdults"),
]


# The school's own lines of the county-program screen (its first three pages), as they stand
# there: headings, then (line, caption, Elementary column, High School column, format).
SCICS_A_LINES = [
    ("Elementary and High School (Use divisors 70/135/175)", [
        ("A-1", "County School Tuition Fund", "CountySchoolTuitionFund"),
        ("A-2", "Classroom-based ADA Included in line A-1", "ClassCountySchoolTuitionFund"),
        ("A-3", "Juvenile Halls, Homes, and  Camps", "JuvenileHallsHomesCamps"),
        ("A-4", "Classroom-based ADA Included in line A-3", "ClassJuvenileHallsHomesCamps"),
        ("A-5", "County Group Home and Institution Pupils", "CountyGroupHomeInstitutionPupils"),
        ("A-6", "Classroom-based ADA Included in line A-5",
         "ClassCountyGroupHomeInstitutionPupils"),
        ("A-7", "Community Schools Pupils - Probation referred or on probation or parole "
         "[E.C. 1981(c)(1) and (2) and E.C. 1982]", ("CommunitySchoolsPupilsElementary1",
                                                    "CommunitySchoolsPupilsHigh1")),
        ("A-8", "Classroom-based ADA Included in line A-7",
         ("ClassCommunitySchoolsPupilsElementary1", "ClassCommunitySchoolsPupilsHigh1")),
        ("A-9", "Community Schools Pupils - Pupils expelled under E.C. 48915 (c), E.C. 1981 "
         "(c)(3), and 1982.5", ("CommunitySchoolsPupilsElementary2",
                                "CommunitySchoolsPupilsHigh2")),
        ("A-10", "Classroom-based ADA Included in line A-9",
         ("ClassCommunitySchoolsPupilsElementary2", "ClassCommunitySchoolsPupilsHigh2")),
        ("A-11", "Community Schools Pupils - Homeless [E.C. 1981(d)]",
         ("CommunitySchoolsPupilsElementary3", "CommunitySchoolsPupilsHigh3")),
        ("A-12", "Classroom-based ADA Included in line A-11",
         ("ClassCommunitySchoolsPupilsElementary3", "ClassCommunitySchoolsPupilsHigh3")),
        ("A-13", "Opportunity Schools and Full-day Opportunity Classes", "OpportunitySchools"),
        ("A-14", "Classroom-based ADA Included in line A-13", "ClassOpportunitySchools"),
        ("A-15", "Specialized Schools", "SpecializedSchools"),
        ("A-16", "Classroom-based ADA Included in line A-15", "ClassSpecializedSchools"),
        ("A-17", "Technical, Agricultural and Natural Resource Conservation Schools",
         "TechAGNationalResource"),
        ("A-18", "Classroom-based ADA Included in line A-17", "ClassTechAGNationalResource"),
        ("A-19", "ADA for Students in Orv-SAFE", "ADAStudentsOrvSafe"),
        ("A-20", "Classroom-based ADA Included in line A-19", "ClassADAStudentsOrvSafe")]),
    ("Community Day School Program [E.C. 48664] (Use divisors 70/135/180)", [
        ("A-21", "Mandatory Expelled Pupils ADA", "MandatoryExpelledPupils"),
        ("A-22", "Classroom-based ADA Included in line A-21", "ClassMandatoryExpelledPupils"),
        ("A-23", "All Other Pupils ADA", "AllOtherPupils"),
        ("A-24", "Classroom-based ADA Included in line A-23", "ClassAllOtherPupils")]),
    ("Community Day School - Additional Funding", []),
    ("Mandatory Expelled Pupils [E.C. 48915 (d)]", [
        ("A-25", "5th hour ADA", ("Th5hourADAElementary1", "Th5hourADAHigh1")),
        ("A-26", "Classroom-based ADA Included in line A-25",
         ("ClassTh5hourADAElementary1", "ClassTh5hourADAHigh1")),
        ("A-27", "6th hour ADA", ("Th6hourADAElementary1", "Th6hourADAHigh1")),
        ("A-28", "Classroom-based ADA Included in line A-27",
         ("ClassTh6hourADAElementary1", "ClassTh6hourADAHigh1"))]),
    ("All other Community Day School Pupils", [
        ("A-29", "5th hour ADA", ("Th5hourADAElementary2", "Th5hourADAHigh2")),
        ("A-30", "Classroom-based ADA Included in line A-29",
         ("ClassTh5hourADAElementary2", "ClassTh5hourADAHigh2")),
        ("A-31", "6th hour ADA", ("Th6hourADAElementary2", "Th6hourADAHigh2")),
        ("A-32", "Classroom-based ADA Included in line A-31",
         ("ClassTh6hourADAElementary2", "ClassTh6hourADAHigh2"))]),
    ("After-School Supervised Attendance", [
        ("A-33", "Pupil Hours for 7th hour", ("Th7hourADAElementary", "Th7hourADAHigh"), "#,##0"),
        ("A-34", "Pupil Hours for 8th hour", ("Th8hourADAElementary", "Th8hourADAHigh"),
         "#,##0")]),
]

SCICS_B_LINES = [
    (None, [
        ("B-1", "Regional Occupational Centers/Programs  (Use divisors 85/135/175)", "ROCP"),
        ("B-2", "Classroom-based ADA Included in line B-1", "ClassROCP")]),
    ("Adult Education (Use divisors 70/135/175)", [
        ("B-3", "Adults in Correctional Facilities", "AdultsCorrectionalFacilities"),
        ("B-4", "Classroom-based ADA Included in line B-3", "ClassAdultsCorrectionalFacilities"),
        ("B-5", "Handicapped Adults", "HandicappedAdults"),
        ("B-6", "Classroom-based ADA Included in line B-5", "ClassHandicappedAdults"),
        ("B-7", "Adults [E.C. 53616.21]", "Adults"),
        ("B-8", "Classroom-based ADA Included in line B-7", "ClassAdults")]),
    ("ADA for Students in OrvWorks  [E.C. 331175] (Use divisors 85/135/175)", [
        ("B-9", "ADA  included in Line B-1 (ROC/P)", "ADAIncludedROCP"),
        ("B-10", "Classroom-based ADA Included in line B-9", "ClassADAIncludedROCP"),
        ("B-11", "ADA - included in Line B-7 (Adults)", "ADAIncludedAdults"),
        ("B-12", "Classroom-based ADA Included in line B-11", "ClassADAIncludedAdults")]),
]

SCICS_C_LINES = [
    ("Supplemental Instructional Hours - Summer School/Before School/ After "
     "School/Saturday/Intersession", [
         ("C-1", "Grades K - 12 Core Instruction", "GradesKto12CoreInstruction", "#,##0"),
         ("C-2", "Grades 7 - 12 Remedial Instruction", "Grades712RemedialInstruction", "#,##0"),
         ("C-3", "Grades 2 - 9 for Pupils Retained / Recommended for Retention",
          ("ELEM_SUMMERSCHL_RET_7TO9", "HIGH_SUMMERSCHL_RET_7TO9"), "#,##0;(#,##0)"),
         ("C-4", "Grades 2 - 6 Pupils At Risk of Retention", ("ELEM_SUMMERSCHL_RET_2TO6", None),
          "#,##0;(#,##0)"),
         ("C-5", "Grades 2 - 6 Low PLOM Score", ("ELEM_SUMMERSCHL_PLOM_2TO6", None),
          "#,##0;(#,##0)"),
         ("C-6", "Grades K - 4 Elementary Intensive Reading", "GradesK4IntensiveReading",
          "#,##0"),
         ("C-7", "Grades 7 - 8 Intensive Algebra Instruction Academies Program",
          ("ELEM_SUMMERSCHL_7TO8_INT_PGM", None), "#,##0;(#,##0)"),
         ("C-8", "Total Supplemental Instructional Hours",
          ("ELEM_SUPPL_INS_HR_TOT", "HIGH_SUPPL_INS_HR_TOT"), "#,##0;(#,##0)")]),
    ("Apprentice Program", [
        ("C-9", "Apprentice Hours Pursuant to Section 3074 of the Labor Code  (60-Minute Clock "
         "Hours [E.C. 8152])", ("ApprenticeHoursPursuantElementary",
                                "ApprenticeHoursPursuantHigh"), "#,##0")]),
]


def scics_school_lines(b):
    """The school's row: the questions of the first page, then lines A-1 to C-9 under the
    headings of the pages, Elementary and High School side by side."""
    b.value("Cease", "Did the charter school cease operation during the current fiscal year?",
            "OptionDay", fmt="\\Y\\e\\s;\\Y\\e\\s;\\N\\o")
    # The answer follows from the date: the print fills it in.
    top = b.top
    b._add(label("lblFirstYear", "Is this Charter School in its First Year of Operation?", 520,
                 top, b.caption_width))
    b._add(label("lblFirstYearAnswer", "", b.cols[0], top, 1800, alignment="right"))
    b.top += 270
    b.value("Dater", "Enter Date (month, day, year) that instruction commenced", "Dater")
    for page in (SCICS_A_LINES, SCICS_B_LINES, SCICS_C_LINES):
        b.rule()
        b.columns()
        for heading, lines in page:
            if heading:
                b.heading(heading)
            for line in lines:
                number, caption, columns = line[:3]
                fmt = line[3] if len(line) > 3 else "#,##0.00"
                if isinstance(columns, str):
                    columns = (columns + "Elementary", columns + "High")
                height = 480 if len(caption) > 75 else 240
                b.line(number, caption, columns[0], columns[1], height=height, fmt=fmt)


def scics_track(entry):
    """The group section is the school's SciCs row (scics_school_lines); the detail is bound to
    the chapter of the school's tracks: one block per track, D-3 to D-46 of the
    days-of-operation page (each line and its classroom-based line). The 46 labels
    lblScics1..46 stand on the value cells and read "0.00": the print shows them for a school
    without tracks, whose one row has empty track columns."""
    school = Body()
    scics_school_lines(school)
    school.rule()
    group = school.section("Section2")
    group["kind"] = "GroupHeader"
    b = Body()
    b._add(textbox("txtMyTrack", "MyTrack", 520, b.top, 4000, fmt="", align="left", font=BOLD))
    b.top += 280
    cells = [("D-1", "Number of school days - single track", "NumberOfSchDayST"),
             ("D-2", "Number of school days - multi track", "NumberOfSchDayMT")]
    n = 3
    for caption, col in SCICS_TRACK_LINES:
        cells.append(("D-%d" % n, caption, col))
        cells.append(("D-%d" % (n + 1), "Classroom-based ADA reported in line D-%d" % n,
                      "Class" + col))
        n += 2
    for k, (number, caption, col) in enumerate(cells):
        fmt = "#,##0" if k < 2 else "#,##0.00"
        top = b.top
        b.line(number, caption, col, None, fmt=fmt)
        b._add(label("lblScics%d" % (k + 1), "0.00", b.cols[0], top, 1800, alignment="right"))
    section = b.section()
    section["dataMember"] = "Command1"
    sections = [empty("Section4", "ReportHeader"), standard_header(PORTRAIT), group,
                section, {"name": "Section5", "kind": "GroupFooter", "height": 0},
                footer_quarvey(PORTRAIT), empty("Sect65", "ReportFooter")]
    return report("rptSciCsTrack", "Charter School County Program Attendance", "portrait",
                  sections, PORTRAIT)
