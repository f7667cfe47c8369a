# Checks nicprobe_plugin.dll's export and import tables with mingw's objdump:
#   cmake -DOBJDUMP=... -DDLL=... -P check_dll_exports.cmake
execute_process(COMMAND "${OBJDUMP}" -p "${DLL}" OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${DLL}")
endif()

# Names listed under "[Ordinal/Name Pointer] Table" as "[   0] Name".
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(\t\\[ *[0-9]+\\] [^\n]+\n)*" table "${dump}")
string(REGEX MATCHALL "\t\\[ *[0-9]+\\] [^\n]+" entries "${table}")
list(TRANSFORM entries REPLACE "^\t\\[ *[0-9]+\\] " "")
if(NOT entries STREQUAL "NicprobePluginRegisterWithRegistrar")
  message(FATAL_ERROR "exports are [${entries}], expected only NicprobePluginRegisterWithRegistrar")
endif()

# It links the real IP Helper library and needs no mingw run-time DLL beside it.
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
string(TOLOWER "${imports}" imports)
if(NOT imports MATCHES "iphlpapi\\.dll")
  message(FATAL_ERROR "no import of IPHLPAPI.DLL: ${imports}")
endif()
if(imports MATCHES "libwinpthread|libstdc\\+\\+|libgcc")
  message(FATAL_ERROR "needs a mingw run-time DLL: ${imports}")
endif()
message(STATUS "exports: ${entries}; imports: ${imports}")
