# Compiles one file with the game's include paths and checks the outcome:
#   cmake -DCOMPILER=... -DSTANDARD=20 -DINCLUDES="a;b" -DSOURCE=f.cpp -DEXPECT=fail|pass [-DMATCH=regex] -P CompileProbe.cmake
# A probe that should fail must fail for the expected reason (MATCH in the compiler's output),
# so that an unrelated error cannot pass for a working boundary.
set(args -std=c++${STANDARD} -fsyntax-only)
foreach(dir ${INCLUDES})
  list(APPEND args -I${dir})
endforeach()
execute_process(COMMAND ${COMPILER} ${args} ${SOURCE} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(EXPECT STREQUAL "pass")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "expected ${SOURCE} to compile:\n${out}")
  endif()
else()
  if(rc EQUAL 0)
    message(FATAL_ERROR "expected ${SOURCE} not to compile with the game's include paths")
  endif()
  if(MATCH AND NOT out MATCHES "${MATCH}")
    message(FATAL_ERROR "${SOURCE} failed for another reason than expected (${MATCH}):\n${out}")
  endif()
  message(STATUS "refused as expected:\n${out}")
endif()
