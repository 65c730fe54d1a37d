// The battle animation script interpreter and its opcode handlers.
//
// Every handler is entered as the interpreter leaves it: X (16-bit) = opcode x 2, A = 0,
// Y = 1 (the index of the first operand), kAnimScriptPtr on the opcode byte and
// kAnimCurrentSlot the slot offset. A handler that consumes n operand bytes adds n to the
// low word of kAnimScriptPtr (never its bank); the player then steps one byte more.
#pragma once

extern "C" {
// X = opcode x 2: runs that opcode's handler (bytes above 0xAC run 0xAC's).
void BAnimRunOpcode();

// One handler per opcode 0x00-0xAC.
void BAnimOpcode00(); void BAnimOpcode01(); void BAnimOpcode02(); void BAnimOpcode03();
void BAnimOpcode04(); void BAnimOpcode05(); void BAnimOpcode06(); void BAnimOpcode07();
void BAnimOpcode08(); void BAnimOpcode09(); void BAnimOpcode0A(); void BAnimOpcode0B();
void BAnimOpcode0C(); void BAnimOpcode0D(); void BAnimOpcode0E(); void BAnimOpcode0F();
void BAnimOpcode10(); void BAnimOpcode11(); void BAnimOpcode12(); void BAnimOpcode13();
void BAnimOpcode14(); void BAnimOpcode15(); void BAnimOpcode16(); void BAnimOpcode17();
void BAnimOpcode18(); void BAnimOpcode19(); void BAnimOpcode1A(); void BAnimOpcode1B();
void BAnimOpcode1C(); void BAnimOpcode1D(); void BAnimOpcode1E(); void BAnimOpcode1F();
void BAnimOpcode20(); void BAnimOpcode21(); void BAnimOpcode22(); void BAnimOpcode23();
void BAnimOpcode24(); void BAnimOpcode25(); void BAnimOpcode26(); void BAnimOpcode27();
void BAnimOpcode28(); void BAnimOpcode29(); void BAnimOpcode2A(); void BAnimOpcode2B();
void BAnimOpcode2C(); void BAnimOpcode2D(); void BAnimOpcode2E(); void BAnimOpcode2F();
void BAnimOpcode30(); void BAnimOpcode31(); void BAnimOpcode32(); void BAnimOpcode33();
void BAnimOpcode34(); void BAnimOpcode35(); void BAnimOpcode36(); void BAnimOpcode37();
void BAnimOpcode38(); void BAnimOpcode39(); void BAnimOpcode3A(); void BAnimOpcode3B();
void BAnimOpcode3C(); void BAnimOpcode3D(); void BAnimOpcode3E(); void BAnimOpcode3F();
void BAnimOpcode40(); void BAnimOpcode41(); void BAnimOpcode42(); void BAnimOpcode43();
void BAnimOpcode44(); void BAnimOpcode45(); void BAnimOpcode46(); void BAnimOpcode47();
void BAnimOpcode48(); void BAnimOpcode49(); void BAnimOpcode4A(); void BAnimOpcode4B();
void BAnimOpcode4C(); void BAnimOpcode4D(); void BAnimOpcode4E(); void BAnimOpcode4F();
void BAnimOpcode50(); void BAnimOpcode51(); void BAnimOpcode52(); void BAnimOpcode53();
void BAnimOpcode54(); void BAnimOpcode55(); void BAnimOpcode56(); void BAnimOpcode57();
void BAnimOpcode58(); void BAnimOpcode59(); void BAnimOpcode5A(); void BAnimOpcode5B();
void BAnimOpcode5C(); void BAnimOpcode5D(); void BAnimOpcode5E(); void BAnimOpcode5F();
void BAnimOpcode60(); void BAnimOpcode61(); void BAnimOpcode62(); void BAnimOpcode63();
void BAnimOpcode64(); void BAnimOpcode65(); void BAnimOpcode66(); void BAnimOpcode67();
void BAnimOpcode68(); void BAnimOpcode69(); void BAnimOpcode6A(); void BAnimOpcode6B();
void BAnimOpcode6C(); void BAnimOpcode6D(); void BAnimOpcode6E(); void BAnimOpcode6F();
void BAnimOpcode70(); void BAnimOpcode71(); void BAnimOpcode72(); void BAnimOpcode73();
void BAnimOpcode74(); void BAnimOpcode75(); void BAnimOpcode76(); void BAnimOpcode77();
void BAnimOpcode78(); void BAnimOpcode79(); void BAnimOpcode7A(); void BAnimOpcode7B();
void BAnimOpcode7C(); void BAnimOpcode7D(); void BAnimOpcode7E(); void BAnimOpcode7F();
void BAnimOpcode80(); void BAnimOpcode81(); void BAnimOpcode82(); void BAnimOpcode83();
void BAnimOpcode84(); void BAnimOpcode85(); void BAnimOpcode86(); void BAnimOpcode87();
void BAnimOpcode88(); void BAnimOpcode89(); void BAnimOpcode8A(); void BAnimOpcode8B();
void BAnimOpcode8C(); void BAnimOpcode8D(); void BAnimOpcode8E(); void BAnimOpcode8F();
void BAnimOpcode90(); void BAnimOpcode91(); void BAnimOpcode92(); void BAnimOpcode93();
void BAnimOpcode94(); void BAnimOpcode95(); void BAnimOpcode96(); void BAnimOpcode97();
void BAnimOpcode98(); void BAnimOpcode99(); void BAnimOpcode9A(); void BAnimOpcode9B();
void BAnimOpcode9C(); void BAnimOpcode9D(); void BAnimOpcode9E(); void BAnimOpcode9F();
void BAnimOpcodeA0(); void BAnimOpcodeA1(); void BAnimOpcodeA2(); void BAnimOpcodeA3();
void BAnimOpcodeA4(); void BAnimOpcodeA5(); void BAnimOpcodeA6(); void BAnimOpcodeA7();
void BAnimOpcodeA8(); void BAnimOpcodeA9(); void BAnimOpcodeAA(); void BAnimOpcodeAB();
void BAnimOpcodeAC();
}
