/*
 * result.h - the one result that the library's internal steps pass upward.
 *
 * A step succeeds, or fails with the last-error code its failure leaves:
 * the platform's own after a failed platform call, the library's where it
 * refuses an argument itself, the code as it stood where the failure sets
 * none. Only the exports turn a result into their return value and the
 * thread's last-error code, each in one place.
 */
#ifndef COMMON_RESULT_H
#define COMMON_RESULT_H

#include "platform/platform.h"

struct [[nodiscard]] Result {
    bool failed;
    DWORD code; /* the last-error code the failure leaves; 0 on success */
};

static inline Result Success(void)
{
    return Result{false, 0};
}

/* A failure that leaves `code`. */
static inline Result Failure(DWORD code)
{
    return Result{true, code};
}

/* A failure that leaves the last-error code as it stands: read at once
 * after a failed platform call, it is the platform's code. */
static inline Result FailureAsLeft(void)
{
    return Result{true, GetLastError()};
}

/* At an export: the thread's last-error code after a failure. */
static inline void LeaveLastError(Result result)
{
    if (result.failed)
        SetLastError(result.code);
}

/* Returns a failed result from the enclosing function. */
#define RETURN_IF_FAILED(expression)         \
    do {                                     \
        const Result result_ = (expression); \
        if (result_.failed)                  \
            return result_;                  \
    } while (0)

#endif /* COMMON_RESULT_H */
