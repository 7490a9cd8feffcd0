# The tests that take longest, as seconds measured on 8 processors at ctest -j16 (the longer of the plain build's and
# the sanitizer build's time). ctest starts a test of a higher cost first; a fresh build folder, such as CI's, has no
# record of earlier runs, and without these it starts them in the order they are declared, where the longest, declared
# last, would make the end of the run. Included twice: by tests/CMakeLists.txt and tests/smoke/CMakeLists.txt with
# qb_test_costs_at_configure set, for the tests add_test declares there, and by ctest before it runs the tests
# (TEST_INCLUDE_FILES), for those gtest_discover_tests lists only then. Names not in a build are passed over.
set(qb_test_costs
  [=[CompiledLoopsRandom.RandomContainerBodiesGiveWhatTheTreeGives]=] 141
  [=[CompiledLoopsRandom.RandomBranchingBodiesGiveWhatTheTreeGives]=] 120
  [=[CompiledLoopsRandom.RandomBodiesGiveWhatTheTreeGives]=] 119
  [=[GenHelpers.SafeSortOfSortedInputNeedsLittleStack]=] 100
  [=[SelfTestFixture.SuiteBeginsEveryChapterInOrder]=] 95
  [=[RealToStr.DigitsAgreeWithCorrectlyRoundedConversion]=] 83
  [=[Primes.LargestSieve]=] 71
  [=[LongCalls/AbortLatency.EndsSoonAfterTheRequest/set union: union(A, B)]=] 69
  [=[qbdoc_driver]=] 61
  [=[qbscene_solids]=] 59
  [=[LongCalls/AbortLatency.EndsSoonAfterTheRequest/set intersection: intersection(A, B)]=] 58
  [=[selftest_tmux]=] 56
  [=[qbscene_axes]=] 56
  [=[smoke_options_window]=] 55
  [=[LongCalls/AbortLatency.EndsSoonAfterTheRequest/case of a long text: UpperCase(t)]=] 50
  [=[AbortLatencyAfterLargeValues.EndsSoonAfterTheRequest]=] 70
  [=[LongCalls/AbortLatency.EndsSoonAfterTheRequest/replacing in a long text: StringReplace(t, "1", "xy")]=] 50
  [=[qbscene_scene_frames]=] 48
  [=[LongCalls/AbortLatency.EndsSoonAfterTheRequest/splitting a long text: split(t, ",")]=] 46
  [=[Tables/SuiteTablesTest.EveryRowGivesAloneWhatItGivesInItsTable/ch07_strings  # GetParam() = 13]=] 45
  [=[Primes.DeterministicTestAgreesWithTheSieveAndBailliePSW]=] 45
  [=[qbscene_driver_pictures]=] 45
  [=[qbscene_driver_shapes]=] 45
  [=[qbscene_driver_stock]=] 40
  [=[qbscene_driver_camera]=] 40
  [=[qbdoc_makeht]=] 41
  [=[qbscene_frames_objects]=] 40
  [=[qbscene_frames_cards]=] 40
  [=[Tables/SuiteTablesTest.EveryRowGivesAloneWhatItGivesInItsTable/ch06_predicates  # GetParam() = 12]=] 37
  [=[qbscene_view]=] 34
  [=[ControlFlowAbort.EveryLoopEndsOnAnAbortRequest]=] 34
  [=[Tables/SuiteTablesTest.EveryRowGivesAloneWhatItGivesInItsTable/ch17_numberformat  # GetParam() = 34]=] 30
  [=[qbscene_frames_pngs]=] 30
  [=[qbdiag_driver]=] 28
  [=[smoke_plot_discard]=] 28
  [=[smoke_graphics_test]=] 26
  [=[ResourceLimits.OutOfMemoryIsAFailureThatTryCatches]=] 26
  [=[smoke_main_window]=] 25
  [=[Tables/SuiteTablesTest.EveryRowGivesAloneWhatItGivesInItsTable/ch20_benchmarks  # GetParam() = 37]=] 24
  [=[Tables/SuiteTablesTest.UntaggedRowsPass/ch07_strings  # GetParam() = 13]=] 24
  [=[Primes.LargeCandidatesNeedNoLargeSieve]=] 24
  [=[SpectralAccuracy.LargeMatricesWithKnownSpectra]=] 23
  [=[smoke_scene_readable]=] 23
  [=[smoke_quit_paths]=] 23
  [=[smoke_new_windows]=] 23
  [=[qbscene_driver_menus]=] 20
  [=[Parser.HugeListsAndSumsAreTooDeepQuicklyAndInLittleMemory]=] 20
  [=[RegistryTest.TwoProgramsWritingAtOnceKeepEveryValue]=] 20
  [=[qbscene_driver_info]=] 10
  # The smoke tests not named here have a cost of 15 (tests/smoke/CMakeLists.txt).
  [=[smoke_plot_window]=] 19
  [=[smoke_object_windows]=] 19
  [=[smoke_welcome]=] 19
  [=[smoke_program_windows]=] 18
  [=[smoke_main_commands_probe]=] 18
  [=[smoke_main_window_layout]=] 18
  [=[smoke_frontend_vismgr]=] 18
  [=[smoke_visual_fields_window]=] 18
)
list(LENGTH qb_test_costs qb_test_costs_length)
math(EXPR qb_test_costs_last "${qb_test_costs_length} - 1")
foreach(qb_test_cost_index RANGE 0 ${qb_test_costs_last} 2)
  math(EXPR qb_test_cost_value_index "${qb_test_cost_index} + 1")
  list(GET qb_test_costs ${qb_test_cost_index} qb_test_cost_name)
  list(GET qb_test_costs ${qb_test_cost_value_index} qb_test_cost_value)
  if(qb_test_costs_at_configure)
    if(TEST "${qb_test_cost_name}")
      set_tests_properties("${qb_test_cost_name}" PROPERTIES COST ${qb_test_cost_value})
    endif()
  else()
    set_tests_properties("${qb_test_cost_name}" PROPERTIES COST ${qb_test_cost_value})
  endif()
endforeach()
