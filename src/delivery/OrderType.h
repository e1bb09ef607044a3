// The kinds of food an order can be; the kind only picks the picture.
#pragma once

enum class OrderType { Pizza = 0, Burger = 1, Sandwich = 2, Drinks = 3 };
