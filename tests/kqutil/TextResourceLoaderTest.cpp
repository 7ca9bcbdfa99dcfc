/*
 * Checks that English texts load by number and that unknown numbers give an empty string.
 */
#include <gtest/gtest.h>

#include "TextResourceLoader.h"

TEST(TextResourceLoaderTest, EnglishTextsByNumber) {
    EXPECT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
    const UINT present[] = {576, 577, 578, 579, 580, 581, 35003, 35004, 35005,
                            35006, 35007, 35008, 35009, 35010, 35011};
    for (UINT id : present) EXPECT_FALSE(TextResourceLoader::LoadStringW(id).IsEmpty()) << id;
    // Apart from 0, these are the numbers just outside the ranges 576 to 581 and 35003 to 35011.
    for (UINT id : {0u, 575u, 582u, 35002u, 35012u}) EXPECT_TRUE(TextResourceLoader::LoadStringW(id).IsEmpty()) << id;
    EXPECT_EQ(TextResourceLoader::LoadStringW(35003), CZString(u"Printer Driver Error"));
}
