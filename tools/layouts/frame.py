"""The shared frame of the program's report layouts: the standard page header and footer that
every generated layout carries, and a body builder that places numbered lines, headings, rules,
blocked cells and track columns at fixed twip positions.

Used by tools/gen-layouts; the layouts it writes are committed in app/print/reports."""

PORTRAIT = 10800  # printable width of Letter portrait with half-inch margins, twips
LANDSCAPE = 14400

ROW = 270  # the pitch of one line
BOLD = {"bold": True}


def rule(name, top, width, height=45):
    return {"type": "shape", "name": name, "top": top, "width": width, "height": height,
            "backStyle": "opaque", "backColor": "#000000", "borderStyle": "transparent"}


def label(name, caption, left, top, width, height=240, **extra):
    c = {"type": "label", "name": name, "caption": caption, "left": left, "top": top,
         "width": width, "height": height}
    c.update(extra)
    return c


def textbox(name, field, left, top, width, height=220, fmt="#,##0.00", align="right", **extra):
    c = {"type": "textbox", "name": name, "dataField": field}
    if fmt:
        c["dataFormat"] = fmt
    c.update({"left": left, "top": top, "width": width, "height": height, "alignment": align})
    c.update(extra)
    return c


def underline(name, left, top, width):
    return {"type": "line", "name": name, "left": left, "top": top, "width": width, "height": 0}


def block(name, left, top, width, height=220):
    return {"type": "label", "name": name, "caption": "", "left": left, "top": top,
            "width": width, "height": height, "backStyle": "opaque", "backColor": "#C0C0C0"}


def standard_header(width, cds_caption="CDS CODE", above=(), below=(), below_height=0,
                    certkey_visible=True):
    """The page header "Section1": title, rule, county/fiscal year, district/period, the CDS
    code row with the certificate number, rule. `above` are rows placed before the title
    (their height included in the first 300 twips each), `below` controls placed under the
    block, `below_height` the height they take."""
    top = 0
    controls = []
    for i, caption in enumerate(above):
        controls.append(label("lblTitle%d" % (i + 1), caption, 0, top, width, 300,
                              alignment="center", font={"size": 11, "bold": True}))
        top += 320
    right = width - 4000
    controls += [
        label("lblFormName", "lblFormName", 0, top, width, 240, alignment="center",
              canGrow=True, font={"size": 10, "bold": True}),
        rule("shpHeader1", top + 280, width),
        label("lblCountyName", "", 0, top + 400, right - 200, font={"size": 9}, canGrow=True),
        label("lblFiscalYear", "lblFiscalYear", right, top + 400, 4000, alignment="right",
              font={"size": 9}),
        label("lblDistrictName", "", 0, top + 640, right - 200, font={"size": 9}, canGrow=True),
        label("lblPeriod", "lblPeriod", right, top + 640, 4000, alignment="right",
              font={"size": 9}),
        label("lblCDSCode", cds_caption, 0, top + 880, 1100, font={"size": 9}),
        label("lblCountyID", "", 1150, top + 880, 400, font={"size": 9}),
        label("lblDistrictID", "", 1600, top + 880, 900, font={"size": 9}),
        label("lblSchoolID", "", 2550, top + 880, 2400, font={"size": 9}),
        label("lblCertKey", "", right, top + 880, 4000, alignment="right", font={"size": 9},
              **({} if certkey_visible else {"visible": False})),
        rule("shpHeader2", top + 1160, width),
    ]
    height = top + 1280
    for c in below:
        c = dict(c)
        c["top"] = c.get("top", 0) + height
        controls.append(c)
    return {"name": "Section1", "kind": "PageHeader", "height": height + below_height,
            "controls": controls}


def standard_footer(width, above=(), above_height=0):
    """The page footer "Sec45": rule, "Ostrelle", "Quarnelle", then page number, version and
    date. `above` are controls placed before the rule."""
    controls = [dict(c) for c in above]
    t = above_height
    third = width // 4
    controls += [
        rule("shpFooter", t, width, 30),
        label("Label3", "Ostrelle", 0, t + 80, width, alignment="center"),
        label("Label4", "Quarnelle", 0, t + 320, width, alignment="center"),
        label("lblVersion", "lblVersion", 0, t + 560, third, alignment="left"),
        label("Label1", "Page %p of %P", third, t + 560, width - 2 * third, alignment="center"),
        label("Label2", "%d  %T", width - third, t + 560, third, alignment="right"),
    ]
    return {"name": "Sec45", "kind": "PageFooter", "height": t + 840, "controls": controls}


def report(name, caption, orientation, sections, width):
    return {
        "name": name, "caption": caption, "paper": "Letter", "orientation": orientation,
        "leftMargin": 720, "rightMargin": 720, "topMargin": 720, "bottomMargin": 720,
        "font": {"name": "Arial", "size": 8},
        "sections": sections,
    }


def empty(name, kind, height=0):
    return {"name": name, "kind": kind, "height": height}


BLOCK = "block"
TRACKS = "ABCDE"


class Body:
    """A single-record detail section of numbered lines, laid out top to bottom. Value cells
    are a column name, BLOCK (a filled cell that prints nothing) or None (nothing)."""

    def __init__(self, width=PORTRAIT, fmt="#,##0.00"):
        self.width = width
        self.top = 40
        self.controls = []
        self.names = set()
        self.fmt = fmt
        self.headings = 0
        self.rules = 0
        # two value columns at the right edge
        self.cols = [width - 3850, width - 1850]
        self.caption_width = self.cols[0] - 650

    def _add(self, c):
        if c["name"].lower() in self.names:
            raise SystemExit("two controls named %s" % c["name"])
        self.names.add(c["name"].lower())
        self.controls.append(c)

    def _cell(self, value, left, tag, fmt=None):
        fmt = self.fmt if fmt is None else fmt
        if value is None:
            return
        if value == BLOCK:
            self._add(block("blk%s" % tag, left + 200, self.top, 1600))
            return
        self._add(textbox("txt" + value, value, left, self.top, 1800, fmt=fmt))
        self._add(underline("ln" + value, left + 200, self.top + 225, 1600))

    def heading(self, text, columns=False, height=240):
        self.headings += 1
        n = self.headings
        self._add(label("lblHeading%d" % n, text, 0 if columns else 520, self.top,
                        self.caption_width + (520 if columns else 0), height, canGrow=True,
                        font=BOLD))
        if columns:
            self._add(label("lblElementary%d" % n, "Elementary", self.cols[0], self.top, 1800,
                            alignment="right", font=BOLD))
            self._add(label("lblHighSchool%d" % n, "High School", self.cols[1], self.top, 1800,
                            alignment="right", font=BOLD))
        self.top += height + 40

    def columns(self, first="Elementary", second="High School", height=240):
        self.headings += 1
        n = self.headings
        self._add(label("lblElementary%d" % n, first, self.cols[0], self.top, 1800, height,
                        alignment="right", font=BOLD))
        self._add(label("lblHighSchool%d" % n, second, self.cols[1], self.top, 1800, height,
                        alignment="right", font=BOLD))
        self.top += height + 40

    def rule(self):
        self.rules += 1
        self._add(rule("shpRule%d" % self.rules, self.top, self.width, 30))
        self.top += 80

    def line(self, number, caption, elem, high, height=240, fmt=None):
        tag = number.replace("-", "")
        self._add(label("lblLine" + tag, number, 0, self.top, 500))
        self._add(label("lblCaption" + tag, caption, 520, self.top, self.caption_width, height,
                        canGrow=True))
        self._cell(elem, self.cols[0], tag + "Elem", fmt)
        self._cell(high, self.cols[1], tag + "High", fmt)
        self.top += max(height, 240) + 30

    def value(self, name, caption, field, fmt="", number=None, height=240, captionName=None,
              lineName=None, boxName=None):
        """A caption with one value in the first column (the cease question, a date)."""
        if number:
            self._add(label("lblLine" + number.replace("-", ""), number, 0, self.top, 500))
        self._add(label(captionName or ("lbl" + name), caption, 520, self.top,
                        self.caption_width, height, canGrow=True))
        self._add(textbox(boxName or ("txt" + name), field, self.cols[0], self.top, 1800,
                          fmt=fmt))
        self._add(underline(lineName or ("ln" + name), self.cols[0] + 200, self.top + 225, 1600))
        self.top += max(height, 240) + 30

    def track_heading(self, caption=""):
        self.headings += 1
        n = self.headings
        if caption:
            self._add(label("lblHeading%d" % n, caption, 520, self.top, 4300, canGrow=True,
                            font=BOLD))
        for i, t in enumerate(TRACKS):
            self._add(label("lblTrack%s%d" % (t, n), "TRACK " + t, self._track_left(i),
                            self.top, 1100, alignment="right", font=BOLD))
        self.top += 280

    def _track_left(self, i):
        return self.width - 5 * 1160 + i * 1160

    def tracks(self, number, caption, suffix, fmt=None, height=240, prefix=""):
        """One line with a value per track: the columns are the track letter and `suffix`."""
        fmt = self.fmt if fmt is None else fmt
        tag = number.replace("-", "")
        self._add(label("lblLine" + tag, number, 0, self.top, 500))
        self._add(label("lblCaption" + tag, caption, 520, self.top, self._track_left(0) - 620,
                        height, canGrow=True))
        for i, t in enumerate(TRACKS):
            field = prefix + t + suffix
            left = self._track_left(i)
            self._add(textbox("txt" + field, field, left, self.top, 1100, fmt=fmt))
            self._add(underline("ln" + field, left + 100, self.top + 225, 1000))
        self.top += max(height, 240) + 30

    def section(self, name="Section3"):
        return {"name": name, "kind": "Detail", "height": self.top + 40, "keepTogether": False,
                "controls": self.controls}
