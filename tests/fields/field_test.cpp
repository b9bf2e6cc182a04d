#include "fields/field.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quolivar {
namespace {

// What each field of the form holds, by the name quolivar-def gives it.
TEST(FieldTest, TheFormsFieldsHoldTheTermTheDefaultsTheStepsAndTheAxis) {
    const char* const kNames[kFieldCount] = {
        "f8.term",   "f8.A",      "f8.B",      "f8.C",      "f8.D",       "f8.xscale",  "f8.yscale",
        "f8.step.A", "f8.step.B", "f8.step.C", "f8.step.D", "f8.xorigin", "f8.yorigin",
    };
    for (int field = 1; field <= kFieldCount; ++field) {
        EXPECT_EQ(fieldName(formField(8, field)), kNames[field - 1]) << "field " << field;
    }
    EXPECT_EQ(formField(8, kTermField).kind, FieldKind::term);
}

// Functions 1 to 10 have every field but the term, which only 6 to 10 have; each name finds
// its own field.
TEST(FieldTest, EveryFieldOfTheRecordHasOneNameThatFindsIt) {
    std::set<std::string> names;
    for (const Field& field : recordFields()) {
        const std::string name = fieldName(field);
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(findField(name), field) << name;
        EXPECT_EQ(field.kind == FieldKind::term,
                  field.function >= kFirstUserFunction && name.ends_with(".term"));
    }
    EXPECT_EQ(names.size(), 5u + 10u * 14u);
    for (const char* name : {"f1.A", "f1.step.slot5", "f10.yorigin", "f6.term", "f3.slot5"}) {
        EXPECT_TRUE(names.contains(name)) << name;
    }
    for (const char* name : {"f1.term", "f11.A", "f6.E", "f6.step.term", "f6", ""}) {
        EXPECT_FALSE(findField(name)) << name;
    }
}

}  // namespace
}  // namespace quolivar
