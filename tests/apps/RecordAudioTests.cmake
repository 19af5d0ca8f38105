# The game's --record-audio contract: a headless autopilot flight recorded through the loopback device into a
# 16-bit stereo WAV of the run's length, which is then checked to be heard and never to clip.
add_executable(pedalwing_wav_check ${CMAKE_CURRENT_LIST_DIR}/WavCheck.cpp)
target_link_libraries(pedalwing_wav_check PRIVATE pedalwing_options)

set(recording_dir ${CMAKE_BINARY_DIR}/recordings)
file(MAKE_DIRECTORY ${recording_dir})
add_test(NAME pedalwing.record-audio
         COMMAND $<TARGET_FILE:pedalwing> --headless --autopilot --seed 4 --frames 300
                 --record-audio ${recording_dir}/flight.wav)
set_tests_properties(pedalwing.record-audio PROPERTIES FIXTURES_SETUP recorded_flight
                     PASS_REGULAR_EXPRESSION "audio: .*flight.wav \\(10.0[0-9] s, 16-bit stereo, 44100 Hz\\)")
add_test(NAME pedalwing.record-audio.check COMMAND pedalwing_wav_check ${recording_dir}/flight.wav 10.04)
set_tests_properties(pedalwing.record-audio.check PROPERTIES FIXTURES_REQUIRED recorded_flight)
