# Builds the stand-in's update installers (cmake -P, run at build time):
#   installer.exe          signed by a throwaway test CA's publisher (the one to accept)
#   installer-unsigned.exe the same program without a signature
#   installer-other-ca.exe signed by a publisher of the same name under another CA
#   ca.pem                 the test CA, the trust anchor the stand-in's configuration names
# Inputs: SOURCE, OUT, CC (mingw-w64 gcc), OPENSSL, OSSLSIGNCODE.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${OUT}/work")
file(MAKE_DIRECTORY "${OUT}/work")
set(work "${OUT}/work")
set(publisher_subject "/CN=dod test publisher/O=dod")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
endfunction()

run("${CC}" -Os -s -o "${work}/plain.exe" "${SOURCE}")
file(WRITE "${work}/leaf.cnf" "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n")

foreach(ca test other)
  run("${OPENSSL}" req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=dod ${ca} CA"
      -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"
      -keyout "${work}/${ca}-ca.key" -out "${work}/${ca}-ca.pem")
  run("${OPENSSL}" req -newkey rsa:2048 -nodes -subj "${publisher_subject}"
      -keyout "${work}/${ca}-signer.key" -out "${work}/${ca}-signer.csr")
  run("${OPENSSL}" x509 -req -days 3650 -in "${work}/${ca}-signer.csr" -CA "${work}/${ca}-ca.pem"
      -CAkey "${work}/${ca}-ca.key" -CAcreateserial -extfile "${work}/leaf.cnf" -out "${work}/${ca}-signer.pem")
  run("${OSSLSIGNCODE}" sign -certs "${work}/${ca}-signer.pem" -key "${work}/${ca}-signer.key"
      -n "dod update" -in "${work}/plain.exe" -out "${work}/signed-${ca}.exe")
endforeach()

file(COPY_FILE "${work}/signed-test.exe" "${OUT}/installer.exe")
file(COPY_FILE "${work}/plain.exe" "${OUT}/installer-unsigned.exe")
file(COPY_FILE "${work}/signed-other.exe" "${OUT}/installer-other-ca.exe")
file(COPY_FILE "${work}/test-ca.pem" "${OUT}/ca.pem")
file(WRITE "${OUT}/publisher.txt" "${publisher_subject}")
file(REMOVE_RECURSE "${work}")
