# Checks the JNI library: the dynamic symbols it defines are exactly its entries, and the
# libraries it needs are all ones an Android device has or that the game builds for it.
#   cmake -DLIBRARY=libplumvale.so -DNM=nm -DOBJDUMP=objdump -P check_exports.cmake
set(expected
  JNI_OnLoad
  JNI_OnUnload
  Java_com_quorvelapps_plumvaleTown_AndroidJNI_AdColonyVideoShown
  Java_com_quorvelapps_plumvaleTown_AndroidJNI_ScaleMyView
  Java_com_quorvelapps_plumvaleTown_AndroidJNI_isAdColonyAdAvailable
  Java_com_quorvelapps_plumvaleTown_AndroidJNI_saveShareCallback
  Java_town_plumvale_engine_PlumvaleRenderer_nativeConfigure
  Java_town_plumvale_engine_PlumvaleRenderer_nativeInit
  Java_town_plumvale_engine_PlumvaleRenderer_nativeKeyDown
  Java_town_plumvale_engine_PlumvaleRenderer_nativeOnPause
  Java_town_plumvale_engine_PlumvaleRenderer_nativeOnResume
  Java_town_plumvale_engine_PlumvaleRenderer_nativeRender
  Java_town_plumvale_engine_PlumvaleRenderer_nativeResize
  Java_town_plumvale_engine_PlumvaleRenderer_nativeTouchesBegin
  Java_town_plumvale_engine_PlumvaleRenderer_nativeTouchesCancel
  Java_town_plumvale_engine_PlumvaleRenderer_nativeTouchesEnd
  Java_town_plumvale_engine_PlumvaleRenderer_nativeTouchesMove)

execute_process(COMMAND ${NM} -D --defined-only --format=posix ${LIBRARY}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "nm could not read ${LIBRARY}")
endif()
string(REGEX REPLACE "\n$" "" symbols "${symbols}")
string(REPLACE "\n" ";" lines "${symbols}")
set(exported)
foreach(line IN LISTS lines)
  string(REGEX REPLACE " .*" "" name "${line}")
  list(APPEND exported ${name})
endforeach()
list(SORT exported)
list(SORT expected)
if(NOT exported STREQUAL expected)
  set(extra ${exported})
  list(REMOVE_ITEM extra ${expected})
  set(absent ${expected})
  list(REMOVE_ITEM absent ${exported})
  message(FATAL_ERROR "exports differ\n  not expected: ${extra}\n  missing: ${absent}")
endif()

# Libraries: the C and C++ runtimes, GL ES 2 and EGL, and the game's own portable libraries.
execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "objdump could not read ${LIBRARY}")
endif()
string(REGEX MATCHALL "NEEDED +[^\n]+" needed "${headers}")
set(allowed "^(libc|libm|libdl|libpthread|librt|libstdc\\+\\+|libc\\+\\+|libgcc_s|ld-linux.*|libGLESv2|libEGL|liblog|libz|libspng|libpng16|libfreetype|libharfbuzz|libpugixml|libcurl|libfmt|libmpg123|libOpenSLES|libandroid)\\.so")
foreach(entry IN LISTS needed)
  string(REGEX REPLACE "NEEDED +" "" library "${entry}")
  if(NOT library MATCHES "${allowed}")
    message(FATAL_ERROR "${LIBRARY} needs ${library}, which an Android device lacks")
  endif()
endforeach()
message(STATUS "${LIBRARY}: exports and libraries as expected")
