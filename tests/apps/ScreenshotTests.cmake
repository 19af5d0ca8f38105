# The game's screenshot command, the way a person or CI runs it: once under Xvfb and once with no display
# server at all (SDL's offscreen driver through Mesa's EGL), each image then checked for a real picture.
add_executable(pedalwing_screenshot_check ${CMAKE_CURRENT_LIST_DIR}/ScreenshotCheck.cpp)
target_link_libraries(pedalwing_screenshot_check PRIVATE engine_render)

set(screenshot_dir ${CMAKE_BINARY_DIR}/screenshots)
file(MAKE_DIRECTORY ${screenshot_dir})
set(screenshot_args --frames 20 --autopilot --seed 3)

add_test(NAME pedalwing.screenshot.offscreen
         COMMAND env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER
                 $<TARGET_FILE:pedalwing> --screenshot ${screenshot_dir}/offscreen.png ${screenshot_args})
set_tests_properties(pedalwing.screenshot.offscreen PROPERTIES FIXTURES_SETUP screenshot_offscreen
                     PASS_REGULAR_EXPRESSION "screenshot: .*offscreen.png \\(1280 x 720\\) after 20 frames")
add_test(NAME pedalwing.screenshot.offscreen.check
         COMMAND pedalwing_screenshot_check ${screenshot_dir}/offscreen.png 1280 720)
set_tests_properties(pedalwing.screenshot.offscreen.check PROPERTIES FIXTURES_REQUIRED screenshot_offscreen)

find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME pedalwing.screenshot.xvfb
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24"
                   $<TARGET_FILE:pedalwing> --screenshot ${screenshot_dir}/xvfb.png ${screenshot_args})
  set_tests_properties(pedalwing.screenshot.xvfb PROPERTIES FIXTURES_SETUP screenshot_xvfb
                       PASS_REGULAR_EXPRESSION "screenshot: .*xvfb.png \\(1280 x 720\\) after 20 frames")
  add_test(NAME pedalwing.screenshot.xvfb.check COMMAND pedalwing_screenshot_check ${screenshot_dir}/xvfb.png 1280 720)
  set_tests_properties(pedalwing.screenshot.xvfb.check PROPERTIES FIXTURES_REQUIRED screenshot_xvfb)
else()
  message(WARNING "xvfb-run not found: the screenshot test under Xvfb is left out (install xvfb and xauth)")
endif()

# The flight screen in two languages under Xvfb: in flight (Czech) and on the crashed screen after a real crash
# and the rider's get-up (German), each played to its state by --stage. The crashed screen's dimmed panel
# covers the scenery, so only the flight shot goes through the scenery check; the crashed run must reach its
# end screen before the shot.
if(XVFB_RUN)
  add_test(NAME pedalwing.screenshot.screen.flight.cs
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24"
                   $<TARGET_FILE:pedalwing> --screenshot ${screenshot_dir}/screen.flight.cs.png --frames 300 --seed 3
                   --stage flight --locale cs)
  set_tests_properties(pedalwing.screenshot.screen.flight.cs PROPERTIES FIXTURES_SETUP screenshot_flight_cs
                       PASS_REGULAR_EXPRESSION "screenshot: .*screen.flight.cs.png \\(1280 x 720\\) after 300 frames")
  add_test(NAME pedalwing.screenshot.screen.flight.cs.check
           COMMAND pedalwing_screenshot_check ${screenshot_dir}/screen.flight.cs.png 1280 720)
  set_tests_properties(pedalwing.screenshot.screen.flight.cs.check PROPERTIES FIXTURES_REQUIRED screenshot_flight_cs)
  add_test(NAME pedalwing.screenshot.screen.crashed.de
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24"
                   $<TARGET_FILE:pedalwing> --screenshot ${screenshot_dir}/screen.crashed.de.png --frames 600 --seed 3
                   --stage crashed --locale de)
  set_tests_properties(pedalwing.screenshot.screen.crashed.de PROPERTIES
                       PASS_REGULAR_EXPRESSION "end screen shows from frame [0-9]+")
endif()

# The intro and the settings screen, each played to its state by --stage under Xvfb: the comic after the first
# run's consent is accepted, and the settings screen opened at the shed's settings object.
if(XVFB_RUN)
  add_test(NAME pedalwing.screenshot.stage.comic
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24"
                   $<TARGET_FILE:pedalwing> --screenshot ${screenshot_dir}/stage.comic.png --frames 150 --stage comic)
  set_tests_properties(pedalwing.screenshot.stage.comic PROPERTIES
                       PASS_REGULAR_EXPRESSION "privacy policy accepted at frame [0-9]+.*screenshot: .*stage.comic.png")
  add_test(NAME pedalwing.screenshot.stage.settings
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24"
                   $<TARGET_FILE:pedalwing> --screenshot ${screenshot_dir}/stage.settings.png --frames 90 --stage settings)
  set_tests_properties(pedalwing.screenshot.stage.settings PROPERTIES
                       PASS_REGULAR_EXPRESSION "settings object tapped at frame [0-9]+.*screenshot: .*stage.settings.png")
endif()
