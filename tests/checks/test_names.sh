#!/usr/bin/env bash
# Every test of the build in BUILD_DIR is named and labelled by the folder that declares it:
# "record.DefinitionsFileTest.KeepsTheOwner" with the label record, from tests/record/; and its
# name is made of letters, digits, '_', '.' and '/' alone, so that ctest -R takes it as it is
# (no blank, quote, '#' or other character a regular expression or a shell reads).
# Run as: test_names.sh BUILD_DIR
set -euo pipefail

build="$1"
# name, folder, labels: the folder from the CMakeLists.txt that declares the test, or, for a
# test that gtest_discover_tests found, from the build folder it runs in.
listing="$(ctest --test-dir "$build" --show-only=json-v1 | jq -r '
    def folder:
        if test("/tests/[^/.]+(/CMakeLists\\.txt)?$")
        then capture("/tests/(?<name>[^/.]+)(/CMakeLists\\.txt)?$").name
        elif test("/(fuzz|bench)(/CMakeLists\\.txt)?$")
        then capture("/(?<name>fuzz|bench)(/CMakeLists\\.txt)?$").name
        else empty end;
    .backtraceGraph as $graph
    | def chain($node): if $node == null then empty
        else $graph.files[$graph.nodes[$node].file], chain($graph.nodes[$node].parent) end;
    .tests[]
    | [.name,
       ([chain(.backtrace)] + [.properties[]? | select(.name == "WORKING_DIRECTORY") | .value]
        | map(folder) | first // "?"),
       ([.properties[]? | select(.name == "LABELS") | .value[]] | join(","))]
    | @tsv')"

count=0
faults=0
while IFS=$'\t' read -r name folder labels; do
    count=$((count + 1))
    if [[ ! "$name" =~ ^[A-Za-z0-9_./]+$ ]]; then
        echo "test_names: \"$name\": a character other than a letter, a digit, _ . or /"
        faults=$((faults + 1))
    elif [[ "$name" != "$folder".* ]]; then
        echo "test_names: $name: declared in $folder/, not named $folder.…"
        faults=$((faults + 1))
    elif [[ ",$labels," != *",$folder,"* ]]; then
        echo "test_names: $name: no label $folder (its labels: ${labels:-none})"
        faults=$((faults + 1))
    fi
done <<<"$listing"

if [ "$count" -eq 0 ]; then
    echo "test_names: no tests in $build"
    exit 1
fi
[ "$faults" -eq 0 ] || exit 1
echo "test_names: all $count names and labels follow their folders"
