#pragma once

// Every QCoro::Task is [[nodiscard]]: a task started and dropped runs on with nobody to see its
// end or what it throws. Await it, or hand it to toolkit::fireAndForget, which logs an exception.
// warn_unused does the same for a task put in a variable never named again
// (`auto pending = load();`): g++ and clang report such a variable as unused, which they
// otherwise never do for a class with a destructor of its own.
// QCoro declares the class without the attributes; a declaration seen before QCoro's own gives
// them to the class, so the build reads this header before anything else in every file it
// compiles (the first line of the precompiled header, or -include where a target has none; see
// CMakeLists.txt). Included after QCoro's headers it would come too late: include it nowhere.
namespace QCoro {
template<typename T>
class [[nodiscard("await the task, or start it with toolkit::fireAndForget"), gnu::warn_unused]] Task;
} // namespace QCoro

// Qt drops what a slot returns: a coroutine connected as a slot, or handed to
// QTimer::singleShot or QMetaObject::invokeMethod, starts a task nobody awaits. Qt calls every
// slot and every functor it invokes as `slot(arguments...), ApplyReturnValue<R>(result)` and
// throws the value away through its operator, (R is void for a signal's slot and a timer's; it
// is the functor's own result for invokeMethod, which keeps it only where the caller asked for
// it, never for a queued call). For a task both operators are deleted here, so such a
// connection, timer or invocation, by a member function, a function or a lambda, does not
// compile ("use of deleted function ... operator,(QCoro::Task<T>&&, ...)" with the line under
// "required from here"). Connect a plain function that starts the task with
// toolkit::fireAndForget. Declared before Qt's headers, like the attribute above; the test
// dropped_task_does_not_compile fails if Qt ever calls slots another way.
// What the compiler cannot see is read in clang's syntax tree (scripts/check-clang): a
// std::function whose call returns no task made of something whose call returns one (a
// coroutine function or member function by name or address, a lambda, generic ones too, a
// functor, a std::function that returns a task, a std::bind or std::bind_front of any of
// them), whether constructed (a variable, a return, an argument, push_back or append),
// assigned (`callback = load;`) or emplaced into a list of such callbacks; a task assigned to
// std::ignore (`std::ignore = load();`); and a task cast to void (`Q_UNUSED(pending)` too). A
// slot or Q_INVOKABLE that returns a task, called by name through moc, is seen by neither; the
// project declares none.
namespace QtPrivate {
template<typename T>
struct ApplyReturnValue;
template<typename T>
void operator,(QCoro::Task<T> &&, const ApplyReturnValue<void> &) = delete;
template<typename T>
void operator,(QCoro::Task<T> &&, const ApplyReturnValue<QCoro::Task<T>> &) = delete;
} // namespace QtPrivate
