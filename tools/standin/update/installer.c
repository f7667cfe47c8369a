/* The stand-in's update installer: a Windows program that does nothing. It exists to be
   signed at build time so that the application's signature check has something real to
   accept, and tampered or foreign copies to refuse. */
int main(void)
{
    return 0;
}
