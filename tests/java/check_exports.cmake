# Checks the JNI library.
#   CHECK=exports    the dynamic symbols it defines are exactly its entries;
#   CHECK=libraries  every library it needs is one an Android device has or the game builds for it.
#   cmake -DCHECK=exports -DLIBRARY=libplumvale.so -DNM=nm -DOBJDUMP=objdump -P check_exports.cmake
set(entries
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

# The C and C++ runtimes, GL ES 2 and EGL, the system log, and the game's portable libraries
# (SDL2 and SDL2_mixer for sound only).
set(allowed_libraries "^(libc|libm|libdl|libpthread|librt|libstdc\\+\\+|libc\\+\\+|libgcc_s|ld-linux.*|libGLESv2|libEGL|liblog|libz|libspng|libpng16|libfreetype|libharfbuzz|libpugixml|libfribidi|libcurl|libfmt|libmpg123|libSDL2-2\\.0|libSDL2_mixer-2\\.0|libasan|libubsan)\\.so")

function(check_exports)
  execute_process(COMMAND ${NM} -D --defined-only --format=posix ${LIBRARY}
                  OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "nm could not read ${LIBRARY}")
  endif()
  string(REGEX MATCHALL "(^|\n)[^ \n]+" names "${symbols}")
  list(TRANSFORM names STRIP)
  list(SORT names)
  set(expected ${entries})
  list(SORT expected)
  if(NOT names STREQUAL expected)
    set(extra ${names})
    list(REMOVE_ITEM extra ${expected})
    set(absent ${expected})
    list(REMOVE_ITEM absent ${names})
    message(FATAL_ERROR "${LIBRARY}: exports differ\n  not expected: ${extra}\n  missing: ${absent}")
  endif()
  message(STATUS "${LIBRARY} exports its entries and nothing else")
endfunction()

function(check_libraries)
  execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "objdump could not read ${LIBRARY}")
  endif()
  string(REGEX MATCHALL "NEEDED +[^\n]+" needed "${headers}")
  foreach(entry IN LISTS needed)
    string(REGEX REPLACE "NEEDED +" "" library "${entry}")
    if(NOT library MATCHES "${allowed_libraries}")
      message(FATAL_ERROR "${LIBRARY} needs ${library}, which an Android device lacks")
    endif()
  endforeach()
  message(STATUS "${LIBRARY} needs no library that an Android device lacks")
endfunction()

if(CHECK STREQUAL "exports")
  check_exports()
elseif(CHECK STREQUAL "libraries")
  check_libraries()
else()
  message(FATAL_ERROR "CHECK must be exports or libraries")
endif()
