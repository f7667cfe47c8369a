# The accessibility menu's narration clips, spoken at build time by espeak-ng (voice "ko")
# from the labels the menu shows, into assets/audios/audio_narration/ of the artwork tree.
find_program(DOD_ESPEAK_NG espeak-ng REQUIRED)
set(narration_dir "${artwork_dir}/assets/audios/audio_narration")
set(narration_files music_fm standard_fm vove7 play stop close)
set(narration_texts "zeVU" "riZU" "VOVE7" "재생" "멈춤" "종료")
foreach(file text IN ZIP_LISTS narration_files narration_texts)
  set(output "${narration_dir}/${file}.wav")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${narration_dir}"
    COMMAND ${DOD_ESPEAK_NG} -v ko -s 150 -w "${output}" "${text}"
    DEPENDS "${CMAKE_CURRENT_LIST_FILE}"
    COMMENT "Speaking the narration clip ${file}.wav"
    VERBATIM)
  list(APPEND artwork_files "${output}")
endforeach()
