// Preprocessor helpers behind TANGLET_RECORD (record.h) and TANGLET_ENUM (enum.h): apply a macro to each
// argument of a list (up to 256 of them), and tell a parenthesised argument from a plain one.
#pragma once

#define TANGLET_PP_CAT(a, b) TANGLET_PP_CAT_(a, b)
#define TANGLET_PP_CAT_(a, b) a##b

// Rescans its arguments 4^4 times, which is what lets TANGLET_PP_FOR_EACH recurse.
#define TANGLET_PP_EXPAND(...) \
  TANGLET_PP_EXPAND3(TANGLET_PP_EXPAND3(TANGLET_PP_EXPAND3(TANGLET_PP_EXPAND3(__VA_ARGS__))))
#define TANGLET_PP_EXPAND3(...) \
  TANGLET_PP_EXPAND2(TANGLET_PP_EXPAND2(TANGLET_PP_EXPAND2(TANGLET_PP_EXPAND2(__VA_ARGS__))))
#define TANGLET_PP_EXPAND2(...) \
  TANGLET_PP_EXPAND1(TANGLET_PP_EXPAND1(TANGLET_PP_EXPAND1(TANGLET_PP_EXPAND1(__VA_ARGS__))))
#define TANGLET_PP_EXPAND1(...) __VA_ARGS__

// TANGLET_PP_FOR_EACH(m, ctx, a, b, c) is m(ctx, a) m(ctx, b) m(ctx, c).
#define TANGLET_PP_FOR_EACH(macro, ctx, ...) \
  __VA_OPT__(TANGLET_PP_EXPAND(TANGLET_PP_FOR_EACH_(macro, ctx, __VA_ARGS__)))
#define TANGLET_PP_FOR_EACH_(macro, ctx, first, ...) \
  macro(ctx, first) __VA_OPT__(TANGLET_PP_FOR_EACH_AGAIN TANGLET_PP_PARENS(macro, ctx, __VA_ARGS__))
#define TANGLET_PP_PARENS ()
#define TANGLET_PP_FOR_EACH_AGAIN() TANGLET_PP_FOR_EACH_

// 1 when the argument is wrapped in parentheses, else 0.
#define TANGLET_PP_IS_PAREN(x) TANGLET_PP_IS_PAREN_CHECK(TANGLET_PP_IS_PAREN_PROBE x)
#define TANGLET_PP_IS_PAREN_PROBE(...) ~, 1,
#define TANGLET_PP_IS_PAREN_CHECK(...) TANGLET_PP_IS_PAREN_CHECK_N(__VA_ARGS__, 0, ~)
#define TANGLET_PP_IS_PAREN_CHECK_N(x, n, ...) n

#define TANGLET_PP_UNPAREN(...) __VA_ARGS__
