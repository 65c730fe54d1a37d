// Entry points a folder calls and a folder above it fills at start-up.
//
// A folder includes only the folders below it, so where it needs code of a folder above
// (the machine core asking for a host frame, the message window asking the screens for its
// frame), it calls a Hook that the program's start fills (AppRegisterLayers, src/app).
// A hook that nobody filled has no sensible answer: calling it prints its name on stderr
// and ends the process, so a missing registration shows at its first use, never as a
// quiet 0.
//
// Stores of hooks are `constinit`: they hold their empty state before any code runs, so no
// initialiser that runs later can undo what the start filled. Each store names its hooks
// once in a HookList beside its definition; the start-up test walks every list
// (HookAllEntries) and names each hook still empty after AppRegisterLayers.
#pragma once

#include <concepts>
#include <cstddef>
#include <type_traits>
#include <vector>

// What every hook holds: its name (null for a value that only carries a function on its way
// into a store) and its function (null while empty).
class HookEntry {
public:
    constexpr explicit HookEntry(const char* name) : name_(name) {}

    const char* Name() const { return name_; }
    bool Filled() const { return raw_ != nullptr; }

protected:
    using Raw = void (*)();

    // Prints "[hook] <name> ..." on stderr and ends the process.
    [[noreturn]] void Stop() const;

    const char* name_;
    Raw raw_ = nullptr;
};

template <typename Signature>
class Hook;

template <typename R, typename... A>
class Hook<R(A...)> : public HookEntry {
public:
    using Fn = R (*)(A...);

    // An empty hook of a store.
    constexpr explicit Hook(const char* name) : HookEntry(name) {}

    // A function on its way into a store (a struct of hooks built for its setter): it has
    // no name of its own; the store it is copied into keeps its own.
    template <typename F>
        requires std::is_convertible_v<F, Fn>
    Hook(F fn) : HookEntry(nullptr) {
        Set(fn);
    }

    Hook(const Hook&) = default;

    // Copying into a store sets the function only: the name belongs to the store.
    Hook& operator=(const Hook& other) {
        raw_ = other.raw_;
        return *this;
    }

    template <typename F>
        requires std::is_convertible_v<F, Fn>
    Hook& operator=(F fn) {
        Set(fn);
        return *this;
    }

    R operator()(A... args) const { return Get()(static_cast<A>(args)...); }

    // The function itself, for a caller that keeps it in a table of its own; an empty hook
    // stops here as it would when called.
    Fn Get() const {
        if (raw_ == nullptr) Stop();
        return reinterpret_cast<Fn>(raw_);
    }

private:
    void Set(Fn fn) { raw_ = reinterpret_cast<Raw>(fn); }
};

// The hooks of one store, registered for HookAllEntries. A store that is a struct of hooks
// is given first: the list must then name every hook of it (checked by size), so that a
// hook added to the struct and not to its list fails to compile.
class HookList {
public:
    template <typename... H>
        requires(std::derived_from<H, HookEntry> && ...)
    explicit HookList(H&... hooks) : entries_{&hooks...} {
        Link();
    }

    template <typename Store, typename... H>
        requires(!std::derived_from<Store, HookEntry> && (std::derived_from<H, HookEntry> && ...))
    HookList(Store&, H&... hooks) : entries_{&hooks...} {
        static_assert(((sizeof(H) == sizeof(HookEntry)) && ...), "a hook holds its name and function only");
        static_assert(sizeof(Store) == sizeof...(H) * sizeof(HookEntry), "list every hook of the store");
        Link();
    }

    HookList(const HookList&) = delete;
    HookList& operator=(const HookList&) = delete;

private:
    void Link();

    friend std::vector<const HookEntry*> HookAllEntries();
    std::vector<const HookEntry*> entries_;
    const HookList* next_ = nullptr;
};

// Every hook of every store linked into the program, in no particular order.
std::vector<const HookEntry*> HookAllEntries();
