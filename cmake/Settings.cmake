# Build settings: values built into the programs that a deployment may change.
set(DM_MASTER_ADDRESS "127.0.0.1" CACHE STRING "IPv4 address of the master server")
set(DM_MASTER_PORT "15125" CACHE STRING "TCP port of the master server")

# The address must be a dotted IPv4 address and the port a TCP port; a bad value stops the configuration.
if(NOT DM_MASTER_ADDRESS MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
    message(FATAL_ERROR "DM_MASTER_ADDRESS must be a dotted IPv4 address, not '${DM_MASTER_ADDRESS}'")
endif()
set(DM_MASTER_OCTETS "")
foreach(index RANGE 1 4)
    set(octet "${CMAKE_MATCH_${index}}")
    if(octet GREATER 255)
        message(FATAL_ERROR "DM_MASTER_ADDRESS has an octet above 255: '${DM_MASTER_ADDRESS}'")
    endif()
    math(EXPR octet "${octet}")
    list(APPEND DM_MASTER_OCTETS "${octet}")
endforeach()
list(JOIN DM_MASTER_OCTETS ", " DM_MASTER_OCTETS)
if(NOT DM_MASTER_PORT MATCHES "^[0-9]+$" OR DM_MASTER_PORT LESS 1 OR DM_MASTER_PORT GREATER 65535)
    message(FATAL_ERROR "DM_MASTER_PORT must be a TCP port from 1 to 65535, not '${DM_MASTER_PORT}'")
endif()

# The product's web site: shown in the window title and opened from the main menu. An http or https
# address of printable characters that needs no escaping in C text and keeps the title's brackets intact.
set(DM_WEB_SITE "https://www.duskmere.example" CACHE STRING "Address of the product's web site")
if(NOT DM_WEB_SITE MATCHES "^[Hh][Tt][Tt][Pp][Ss]?://[!#-Z^-~]+$")
    message(FATAL_ERROR "DM_WEB_SITE must be an http:// or https:// address without blanks, quotes, "
                        "backslashes or square brackets, not '${DM_WEB_SITE}'")
endif()

# The settings as constants, for the code that builds them in (target dm_build_settings).
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in ${CMAKE_BINARY_DIR}/generated/build_settings.h
    @ONLY)
add_library(dm_build_settings INTERFACE)
target_include_directories(dm_build_settings INTERFACE ${CMAKE_BINARY_DIR}/generated)

# The 32-bit value the key of the enciphered login and password in "dm_common.cfg" is derived from; files
# written with one value cannot be read with another.
set(DM_CONFIG_CIPHER_VALUE "0x6D8E2C51" CACHE STRING "32-bit value of the configuration file's credential cipher")
if(NOT DM_CONFIG_CIPHER_VALUE MATCHES "^(0[xX][0-9A-Fa-f]+|[0-9]+)$")
    message(FATAL_ERROR "DM_CONFIG_CIPHER_VALUE must be a decimal or 0x hexadecimal number")
endif()
math(EXPR DM_CONFIG_CIPHER_NUMBER "${DM_CONFIG_CIPHER_VALUE}")
if(DM_CONFIG_CIPHER_NUMBER LESS 0 OR DM_CONFIG_CIPHER_NUMBER GREATER 4294967295)
    message(FATAL_ERROR "DM_CONFIG_CIPHER_VALUE must fit in 32 bits")
endif()
