# Frame pacing of the real program under a private Xvfb, measured from outside
# (frame intervals from X DAMAGE, CPU shares from /proc). Prints figures:
#   cmake --build <build> --target bench_e2e_pacing
# or by hand: bench/e2e_pacing.sh <vexmoor-binary> <repo-root> [seconds]
add_custom_target(bench_e2e_pacing
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/e2e_pacing.sh $<TARGET_FILE:vexmoor> ${PROJECT_SOURCE_DIR} 30
  DEPENDS vexmoor
  USES_TERMINAL
  COMMENT "Frame pacing of the real program (about 50 s)")
