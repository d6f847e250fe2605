# Build speed: precompiled headers, shared where the compile options allow it.
#
# Every area library precompiles the Qt Core and QCoro headers that nearly every one of its files
# includes; the test executables, which all build with the same options, share one precompiled
# header of Qt Test, Qt Quick and the fakes' Qt headers (REUSE_FROM): it is built once, not once
# per test. VURN_PCH=OFF builds without them (to check that every file includes what it uses).
option(VURN_PCH "Use precompiled headers" ON)
# The screens are compiled to C++ ahead of time for the program. The sanitized and fuzz builds
# turn it off: their screens load from source, and the generated C++, the largest compilations
# of the tree, is not built twice more.
option(VURN_QML_CACHEGEN "Compile the screens ahead of time" ON)

# ccache caches compilations that use a precompiled header only when it may ignore the
# header's time stamps and __DATE__/__TIME__.
if(VURN_CCACHE AND VURN_PCH)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env ${VURN_CCACHE_ENV}
    "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime" ${VURN_CCACHE})
endif()

set(VURN_PCH_CORE
  <QObject> <QString> <QStringList> <QList> <QHash> <QVariant> <QDateTime> <QUrl> <QPointer>
  <QJsonObject> <QJsonArray> <QJsonValue> <QJsonDocument>
  <optional> <functional> <memory> <algorithm>
  <qcoro/qcorotask.h>)

# vurn_precompile_core(<target>): the target precompiles the Qt Core and QCoro headers.
function(vurn_precompile_core target)
  if(VURN_PCH)
    # The header names QCoro, which an area without coroutines does not link otherwise.
    target_link_libraries(${target} PRIVATE QCoro6::Core)
    target_precompile_headers(${target} PRIVATE ${VURN_PCH_CORE})
  endif()
endfunction()

# vurn_precompile_tests(<target>): the first test executable builds the tests' precompiled
# header, every later one reuses it.
function(vurn_precompile_tests target)
  if(NOT VURN_PCH)
    return()
  endif()
  get_property(first GLOBAL PROPERTY VURN_TEST_PCH_TARGET)
  if(first)
    target_precompile_headers(${target} REUSE_FROM ${first})
  else()
    target_precompile_headers(${target} PRIVATE ${VURN_PCH_CORE}
      <QtTest> <QSignalSpy> <QQuickItem> <QQuickWindow> <QQmlApplicationEngine>
      <qcoro/qcorotimer.h>)
    set_property(GLOBAL PROPERTY VURN_TEST_PCH_TARGET ${target})
  endif()
endfunction()
