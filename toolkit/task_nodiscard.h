#pragma once

// Every QCoro::Task is [[nodiscard]]: a task started and dropped runs on with nobody to see its
// end or what it throws. Await it, or hand it to toolkit::fireAndForget, which logs an exception.
// QCoro declares the class without the attribute; a declaration seen before QCoro's own gives it
// to the class, so the build reads this header before anything else in every file it compiles
// (the first line of the precompiled header, or -include where a target has none; see
// CMakeLists.txt). Included after QCoro's headers it would come too late: include it nowhere.
namespace QCoro {
template<typename T>
class [[nodiscard("await the task, or start it with toolkit::fireAndForget")]] Task;
} // namespace QCoro
