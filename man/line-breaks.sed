# Where man may break the lines of scdoc's roff. The pages are German and groff's patterns are
# English, so no word is hyphenated, and lines stay ragged right. The man macros, loaded at .TH,
# set both anew, hence the requests after it; HY 0 keeps the macros that restore hyphenation
# from turning it back on.
/^\.TH /a\
.nr HY 0\
.nh\
.ad l
# A hyphen in text is one at which no line breaks, so that a command, an option or a field name
# (quolivar-def, --exact, f6.step.A) stays whole; man shows it as the plain "-" all the same.
/^[.']/!s/-/\\-/g
# A no-break space (U+00A0) of the source becomes roff's own, which man shows as a plain blank
# that a copied command can use.
s/\xc2\xa0/\\~/g
