# Read by CTest once a test program's cases are known (VIDMORA_DISCOVERED names the list, and
# VIDMORA_LABELS holds the labels the program gave them). The cases that take ten seconds or more
# get the label "slow" (`ctest -LE slow` leaves them out), and their usual duration in seconds as
# their cost, so that a parallel run starts them first instead of ending on them. The cases that
# weigh what reached the disk against the wall clock run alone: on a machine busy with other tests
# the encoder falls seconds behind the camera, and a kill then finds those seconds still queued.
set(slow_cases
  "^LoopRecordingOnASmallDisk\\.:65"
  "^FailureTest\\.AFullDisk:40"
  "^CrashRepairTest\\.FilesCutAtAnyOffset:40"
  "^RecordingRotationInStepTest\\.(ATickHandledLate|EachTickStartsANewFile):26"
  "^RecordingRotationInStepTest\\.APlainFileInTheWay:14"
  "^DiskForecastLogTest\\.:14"
  "^EmulatedWebcamUnplugRotation\\.:23"
  "^EmulatedWebcamUnplug\\.:13"
  "^EmulatedWebcamFreeze\\.:22"
  "^EmulatedWebcamFreezePreview\\.:12"
  "^FrozenCamera\\.:30"
  "^RecordingTest\\.PictureAndSoundReachTheFile:17"
  "^RecordingTest\\.H264WithMp3Sound:10"
  "^CrashRepairTest\\.AnH264Recording:12"
  "^CrashRecovery\\.AnH264Recording:17"
  "^TimeStampTest\\.EveryRecordedPictureShowsItsCaptureSecond:11"
  "^TimeStampProgramTest\\.:10"
  "^EmulatedWebcam(NoCamera|Busy|Bandwidth)\\.:10"
  "^EmulatedWebcamHeldLog\\.:20"
  "^SessionResume\\.:45")
set(wall_clock_cases
  "^CrashRecovery\\.ARecordingKilledMidWay")
foreach(case ${${VIDMORA_DISCOVERED}})
  foreach(pattern ${wall_clock_cases})
    if(case MATCHES "${pattern}")
      set_tests_properties("${case}" PROPERTIES RUN_SERIAL TRUE)
    endif()
  endforeach()
  foreach(entry ${slow_cases})
    string(REGEX MATCH "^(.*):([0-9]+)$" _ "${entry}")
    set(pattern "${CMAKE_MATCH_1}")
    set(seconds "${CMAKE_MATCH_2}")  # a match below sets CMAKE_MATCH_* anew
    if(case MATCHES "${pattern}")
      set_tests_properties("${case}" PROPERTIES LABELS "${VIDMORA_LABELS};slow" COST ${seconds})
      break()
    endif()
  endforeach()
endforeach()
