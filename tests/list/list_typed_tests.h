#pragma once

// Every typed test of a list: the contract, the full load, the keyword search and the column
// sort. A test program runs them all on a list under test (see list_contract_tests.h for
// what one gives) with VANTORCL_LIST_TESTS(Prefix, ListUnderTest) inside
// namespace vantorcl::testing.

#include "tests/list/column_sort_tests.h"
#include "tests/list/full_load_tests.h"
#include "tests/list/keyword_search_tests.h"
#include "tests/list/list_contract_tests.h"

#define VANTORCL_LIST_TESTS(Prefix, ListUnderTest)                                                 \
    INSTANTIATE_TYPED_TEST_SUITE_P(Prefix, ListContractTest, ListUnderTest);                       \
    INSTANTIATE_TYPED_TEST_SUITE_P(Prefix, FullLoadTest, ListUnderTest);                           \
    INSTANTIATE_TYPED_TEST_SUITE_P(Prefix, KeywordSearchTest, ListUnderTest);                      \
    INSTANTIATE_TYPED_TEST_SUITE_P(Prefix, ColumnSortTest, ListUnderTest);                         \
    INSTANTIATE_TYPED_TEST_SUITE_P(Prefix, ColumnSortRowsTest, ListUnderTest)
