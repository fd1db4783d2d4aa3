# Read by ctest after every test executable has listed its tests (see the top CMakeLists.txt).
# The slowest tests start first, so `ctest -j2` never ends with one core waiting on one of them:
# without a COST a fresh build folder runs them in list order, and the spreadsheet engine's tests
# (14-28 s each) often came last. Their labels let a run pick or skip them:
# `ctest -L office`, `ctest -LE print_server`. A name that no longer exists is ignored.
set_tests_properties(
  OfficeEngine.XlsRoundTripWithAndWithoutPassword
  OfficeEngine.FailuresAreClearAndWriteNothing
  SummaryWorkbook.CellsOfTheSummaryAndIncomePagesByKind
  PROPERTIES COST 100 LABELS office)
set_tests_properties(
  CaseListPrinter.B4ListToTheQueueClearsTheTicksOfThePrintedRows
  Printing.QueuesDuplexAndPaperBinsComeFromThePrintSystem
  Printing.APrintJobReachesTheChosenQueueWithDuplexPaperAndBin
  Printing.CopiesAndAQueueNamedByTheJob
  Printing.FormsComeOutOnA4B4AndA3
  Printing.DevelopmentCardAndListPrintToTheQueue
  Printing.RentalCardOnACombinedSheetAndTheRentalListPrintToTheQueue
  GeneralReportPrinter.EachLandIsItsOwnDuplexDocument
  PROPERTIES COST 20 LABELS print_server)
# The untouched-forms compare fills a valuation file through the screens in each shard before it
# visits its forms: the longest of the shards that walk every form.
foreach(_shard RANGE 0 5)
  set_tests_properties(Shards/UntouchedForms.EveryFormOfTheShardLeftWithoutTypingChangesNothingStored/${_shard}
                       PROPERTIES COST 50)
  set_tests_properties(Shards/UntouchedReopenedFile.EveryFormOfTheShardLeftWithoutTypingChangesNothingStored/${_shard}
                       PROPERTIES COST 30)
endforeach()
# Every figure box of every page typed alone, for 0, 0.0 and 100, then the report printed over the lands.
set_tests_properties(
  UntypedGeneralPages.AFigureTypedAsARowsOnlyEntryIsAnEntry
  UntypedSeriesPages.AFigureTypedAsARowsOnlyEntryIsAnEntry
  PROPERTIES COST 40)
# Every box of every page of each series typed, typed 0, given a text, ticked, and typed and cleared,
# then the report printed over the lands (tests/support_print/box_states.h).
set_tests_properties(
  GeneralBoxStates.EveryFigureBoxTypedOrTyped0PrintsAsTheCheckSays
  SeriesBoxStates.EveryLargeFactoryFigureBoxTypedOrTyped0PrintsAsTheCheckSays
  SeriesBoxStates.EveryGolfFigureBoxTypedOrTyped0PrintsAsTheCheckSays
  PROPERTIES COST 40)
set_tests_properties(
  GeneralBoxStates.EveryTextBoxGivenATextPrintsAsTheCheckSays
  GeneralBoxStates.EveryTickAndOptionPrintsAsTheCheckSays
  GeneralBoxStates.EveryFigureTypedAndClearedPrintsAsNeverTyped
  SeriesBoxStates.EveryLargeFactoryTextBoxGivenATextPrintsAsTheCheckSays
  SeriesBoxStates.EveryLargeFactoryTickAndOptionPrintsAsTheCheckSays
  SeriesBoxStates.EveryLargeFactoryFigureTypedAndClearedPrintsAsNeverTyped
  SeriesBoxStates.EveryGolfTextBoxGivenATextPrintsAsTheCheckSays
  SeriesBoxStates.EveryGolfTickAndOptionPrintsAsTheCheckSays
  SeriesBoxStates.EveryGolfFigureTypedAndClearedPrintsAsNeverTyped
  GeneralBoxStates.EveryFigureBoxTypedOnOneLandPrintsAsTheCheckSays
  SeriesBoxStates.EveryLargeFactoryFigureBoxTypedOnOneLandPrintsAsTheCheckSays
  SeriesBoxStates.EveryGolfFigureBoxTypedOnOneLandPrintsAsTheCheckSays
  PROPERTIES COST 30)
# The failure sweep opens every form once per file it reads and way of making it unreadable.
foreach(_shard RANGE 0 11)
  set_tests_properties(Shards/FailureSweep.EveryFileAFormReadsMadeUnreadable/${_shard} PROPERTIES COST 40)
endforeach()
